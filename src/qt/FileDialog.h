#pragma once
// Qt's own file dialog for one file: a typed name that it would part at its
// quotes, or that names a FIFO, a device or (to open) a link to nothing, is
// refused with the layer's message, and the dialog stays up.

#include <QFileDialog>

class TDesktop;

class TFileDialog final : public QFileDialog {
public:
    TFileDialog(TDesktop& desktop, QWidget* parent);

protected:
    void accept() override;

private:
    TDesktop& Desktop;
};
