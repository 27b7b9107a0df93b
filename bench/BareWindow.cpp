/*
 * Builds a window of inert widgets, so its cost is Qt's own work to create, show and paint them.
 * Every widget gets a parent, so the returned pointer owns the whole tree through the window and
 * nothing here is deleted by hand. No layout, position or signal connection is set, so the
 * controls keep Qt's default geometry and the menu items do nothing when chosen.
 */
#include "BareWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

std::unique_ptr<QMainWindow> BuildBareWindow()
{
    auto window = std::make_unique<QMainWindow>();
    auto* client = new QWidget(window.get());
    client->setFixedSize(341, 177);
    window->setCentralWidget(client);
    new QWidget(client);  // the bevel
    for (int i = 0; i < 3; ++i)
        new QLabel(QStringLiteral("下１桁～６桁:"), client);
    new QLineEdit(client);
    // Full-width digits are consecutive in Unicode, so u'０' + 3 gives '３'.
    for (int digit = 0; digit < 10; ++digit)
        new QPushButton(QString(QChar(u'０' + digit)), client);
    new QPushButton(QStringLiteral("確認"), client);
    auto* group = new QGroupBox(QStringLiteral("当せん番号 （Ａ組Ｂ組共通）"), client);
    for (int i = 0; i < 5; ++i)
        new QLabel(QStringLiteral("１等(\u3000 ６桁):"), group);
    for (int i = 0; i < 9; ++i)
        new QLineEdit(QStringLiteral("834131"), group);

    QMenuBar* bar = window->menuBar();
    // An action group is exclusive by default: checking one item unchecks the others. None starts
    // checked.
    auto* autoGroup = new QActionGroup(window.get());
    QMenu* file = bar->addMenu(QStringLiteral("ファイル(&F)"));
    file->addAction(QIcon(QStringLiteral(":/icons/open.png")), QStringLiteral("構成をファイルから開く(&O)..."));
    file->addAction(QIcon(QStringLiteral(":/icons/save.png")), QStringLiteral("この構成をファイルに保存(&S)..."));
    file->addSeparator();
    file->addAction(QIcon(QStringLiteral(":/icons/exit.png")), QStringLiteral("アプリケーションの終了(&X)"));
    QMenu* automatic = bar->addMenu(QStringLiteral("自動確認(&A)"));
    for (int i = 0; i < 7; ++i) {
        QAction* item = automatic->addAction(QStringLiteral("下１桁目で自動確認(&1)"));
        item->setCheckable(true);
        autoGroup->addAction(item);
    }
    QMenu* help = bar->addMenu(QStringLiteral("ヘルプ(&H)"));
    help->addAction(QStringLiteral("使い方(&H)..."));
    help->addAction(QStringLiteral("説明ファイル(&R)..."));
    help->addSeparator();
    help->addAction(QStringLiteral("バージョン情報(&V)..."));
    return window;
}

