#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QVariantAnimation;

namespace hv {

// The spinner image, 30 points square, turning once every 7 seconds from the moment it is shown; it shows the
// image of the theme in force whenever it is drawn.
class LoaderView : public QWidget {
    Q_OBJECT
public:
    static constexpr int side = 30;

    explicit LoaderView(QWidget *parent = nullptr);

    bool isAnimating() const;
    QSize sizeHint() const override { return {side, side}; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QVariantAnimation *m_rotation;
};

// Covers a view with a practically invisible layer and a centred spinner while loading: the layer takes the
// pointer, and the keyboard is kept from the view's controls, so nothing beneath can be used until loading ends.
// Shown and removed at once with the flag, a new spinner each time.
class LoaderModifier : public QWidget {
    Q_OBJECT
public:
    explicit LoaderModifier(QWidget *content);

    bool isLoading() const { return !isHidden(); }
    void setLoading(bool isLoading);
    LoaderView *loaderView() const { return m_loader; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void leaveCoveredContent(bool next);
    // The window's first control that Tab reaches: where the window puts the keyboard when it is activated with
    // none.
    QWidget *firstControl() const;
    bool takesTab(const QWidget *widget) const;

    QWidget *m_content;
    QPointer<QWidget> m_focusBefore;
    LoaderView *m_loader = nullptr;
    QMetaObject::Connection m_coveredFocus;
};

// Puts the loading cover over the view; the screen keeps the flag and sets it on the returned cover.
LoaderModifier *loader(QWidget *content, bool isLoading);

// A loading flag that screens share with their views.
class LoaderState : public QObject {
    Q_OBJECT
public:
    explicit LoaderState(bool isLoading, QObject *parent = nullptr) : QObject(parent), m_isLoading(isLoading) {}

    bool isLoading() const { return m_isLoading; }
    void startLoading() { setLoading(true); }
    void stopLoading() { setLoading(false); }

signals:
    // Every assignment is told, also of the value the flag had.
    void isLoadingChanged(bool isLoading);

private:
    void setLoading(bool isLoading) {
        m_isLoading = isLoading;
        emit isLoadingChanged(isLoading);
    }

    bool m_isLoading;
};

} // namespace hv
