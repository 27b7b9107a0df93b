#pragma once
// The version dialog: icon, names, version, notice and the home-page link.
// Created for each showing and destroyed after it.

#include "qt/DesktopPrompts.h"

#include <QDialog>
#include <QRect>
#include <QString>

class QLabel;
class QPushButton;
class TDesktop;

// The home page address this build was configured with.
QString ConfiguredHomePage();

class TFormVersion : public QDialog {
    Q_OBJECT

public:
    // homePage is both the link's caption and the address it opens.
    explicit TFormVersion(TDesktop& desktop, QWidget* parent = nullptr,
                          const QString& homePage = ConfiguredHomePage());

    QLabel* ImgIcon;
    QLabel* LabName;
    QLabel* LabVersion;
    QLabel* LabName2;
    QLabel* LabCopy;
    QLabel* LabHome;
    QWidget* Bev;
    QPushButton* BtnOk;

    void ResetLinkLabel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildLayout(const QString& homePage);
    void FormCreate();
    void FormShow();
    void FormMouseMove();
    void LabHomeMouseMove();
    void LabHomeMouseUp(Qt::MouseButton button);
    void LabHomeClick();
    bool LinkEvent(QEvent* event);
    void PlaceOverReference();

    TDesktopPrompts Prompts;  // the home page's question and the browser
    QString HomePage;
    bool Shown = false;
    bool LinkPressed = false;      // a left press on the link, not yet released
    QRect ReferenceRect;           // what the dialog is centred over
    QRect WorkArea;
    bool FramePending = false;     // placed before the window frame was known
};

// The dialog up at the moment, or nullptr.
extern TFormVersion* FormVersion;
// The product's short name, the caption of the home-page question.
extern const QString VersionTitle;

// The version command: a fresh dialog, shown modally, destroyed afterwards.
void ShowVersionDialog(TDesktop& desktop, QWidget* mainWindow);
