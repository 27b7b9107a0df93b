#pragma once
// The baseline of the window benchmarks: a bare Qt window with the same
// controls as the main window, and nothing of the program behind them.

#include <QMainWindow>

#include <memory>

std::unique_ptr<QMainWindow> BuildBareWindow();
