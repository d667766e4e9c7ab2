#pragma once

#include "Scenes/Shell/MainWindowController.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QGridLayout;

namespace hv {

class AppCoordinatorStore;
class DataProvider;
class LoaderModifier;
class ReachabilityManager;
class TaskHandle;

// The root view of the main window: the screen of the controller's state (the splash, sign-in, or the main
// screen), the loading cover while the controller is loading, and the controller's sheet. It keeps the window's
// appearance with the theme and, while the main screen shows, answers changes of the network's reachability
// and asks for the onboarding survey.
class AppCoordinatorView final : public QWidget {
    Q_OBJECT

public:
    // The screens of the other subsystems, installed by the application; a screen without its maker shows an
    // empty surface.
    struct Screens {
        std::function<QWidget *(AuthCoordinator &coordinator, QWidget *parent)> signIn;
        // The main screen reaches the rest of the program through the controller it is given.
        std::function<QWidget *(MainWindowController &controller, std::shared_ptr<DataProvider> provider,
                                QWidget *parent)>
            main;
        std::function<QWidget *(const MainWindowController::Sheet &sheet, QWidget *parent)> sheet;
    };

    // The splash and sign-in screens are framed at exactly this size; the main screen is not framed.
    static constexpr QSize framedSize{400, 600};

    AppCoordinatorView(MainWindowController &coordinator, Screens screens, QWidget *parent = nullptr);
    // The monitor must outlive the view.
    AppCoordinatorView(MainWindowController &coordinator, Screens screens, ReachabilityManager &reachability,
                       QWidget *parent = nullptr);
    ~AppCoordinatorView() override;

    // The widget of the current screen, and the presented sheet's dialog.
    QWidget *content() const { return m_content; }
    QDialog *sheetDialog() const { return m_sheetDialog; }
    LoaderModifier &loader() const { return *m_loader; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showState();
    void showSheet();

    MainWindowController &m_coordinator;
    Screens m_screens;
    AppCoordinatorStore *m_store;
    QGridLayout *m_layout;
    QPointer<QWidget> m_content;
    LoaderModifier *m_loader;
    QPointer<QDialog> m_sheetDialog;
};

} // namespace hv
