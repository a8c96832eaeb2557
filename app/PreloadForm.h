#pragma once
// The splash window: a small frameless window with the program's title and version.
// It is shown while the program starts and again, modally, by "关于...". A click or
// Esc closes it; closed, it frees itself and the global PreloadForm clears.

#include <QDialog>
#include <QPointer>

class TPreloadForm : public QDialog {
    Q_OBJECT
public:
    explicit TPreloadForm(QWidget* parent = nullptr);

    // The version text shown under the title.
    static QString VersionText();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

extern QPointer<TPreloadForm> PreloadForm;

// Shows the splash window modally, creating it when it no longer exists.
void ShowPreloadFormModal(QWidget* parent);
