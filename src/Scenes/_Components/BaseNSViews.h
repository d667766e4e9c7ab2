#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <functional>

namespace hv {

// The controller of one of the application's own windows: the window follows the application's theme (its
// background and palette, set again at every themeChanged) and the controller reports each closing of it.
class BaseNSWindowController : public QObject {
    Q_OBJECT
public:
    explicit BaseNSWindowController(QWidget *window = nullptr, QObject *parent = nullptr);

    QWidget *window() const { return m_window; }
    // A window made after the controller: set up like one given at creation.
    void windowDidLoad(QWidget *window);

    // Called each time the window is about to close; it stays set.
    std::function<void()> onClose;

    // Applies the theme and registers for its changes, once however often it runs.
    virtual void setupWindow();
    virtual void applyTheme();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
};

// A controller whose root view is made in code, at the size the subclass declares, on first use.
class BaseStorybordlessNSViewController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~BaseStorybordlessNSViewController() override;

    virtual QSize viewSize() const { return {100, 100}; }
    QWidget *view();

protected:
    // After the root view is made; subclasses add their content here.
    virtual void viewDidLoad() {}

private:
    QPointer<QWidget> m_view;
};

// The bases of the program's own views: setup() builds a subclass's content once, before the view is first
// polished or shown, however the view was made.
class BaseNSView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Runs setup() unless it ran already; for code that needs the content before the view is shown.
    void ensureSetUp();

protected:
    virtual void setup() {}
    bool event(QEvent *event) override;

private:
    bool m_setUp = false;
};

// A row of a list made of row widgets.
class BaseNSTableRowView : public BaseNSView {
    Q_OBJECT
public:
    using BaseNSView::BaseNSView;
};

// A cell of such a row.
class BaseNSTableCellView : public BaseNSView {
    Q_OBJECT
public:
    using BaseNSView::BaseNSView;
};

} // namespace hv
