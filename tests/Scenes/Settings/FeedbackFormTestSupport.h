#pragma once

#include "Scenes/RecordingAlerts.h"
#include "Scenes/_Components/ControlsTestSupport.h"
#include "support/DataProviderFixture.h"

#include "ExtensionsAndHelpers/AlertService.h"
#include "Scenes/Settings/FeedbackView.h"
#include "Scenes/_Components/PlaceholderTextEditor.h"

#include <QComboBox>
#include <QDialog>
#include <QJsonArray>
#include <QVBoxLayout>

namespace hv::test {

inline QJsonObject option(const char *key, const char *label) {
    return QJsonObject{{"localizationKey", key}, {"label", label}};
}

// A signed-in session whose service offers two platforms (the desktop one second) and two categories, and the
// form in a window-modal dialog as the main window presents its sheet. Alerts are answered with the button chosen.
class FeedbackFormTest : public DataProviderTest {
protected:
    static constexpr const char *sendPath = "/write/v1/feedback";
    static constexpr const char *optionsPath = "/api/v1/feedback";

    void SetUp() override {
        DataProviderTest::SetUp();
        setDarkTheme(false);
        setReachable(true);
        AlertService::shared().setPresenter(&alerts);
        model.feedbackOptions = QJsonObject{
            {"platformOptions", QJsonArray{option("feedback.platform.web", "Web app"),
                                           option("feedback.platform.desktop.mac.app", "Desktop app")}},
            {"categoryOptions", QJsonArray{option("feedback.category.idea", "Idea"),
                                           option("feedback.category.bug", "Something is broken")}},
        };
    }

    void TearDown() override {
        sheet.reset();
        AlertService::shared().setPresenter(nullptr);
        DataProviderTest::TearDown();
    }

    // Opens the form and waits for its options.
    FeedbackView *open() {
        sheet = std::make_unique<QDialog>();
        auto *layout = new QVBoxLayout(sheet.get());
        layout->setContentsMargins(0, 0, 0, 0);
        form = new FeedbackView(
            provider.get(), [this] { ++dismissed; }, sheet.get());
        layout->addWidget(form);
        sheet->open();
        sheet->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
        EXPECT_TRUE(spinUntil([&] { return !form->isLoading(); }));
        return form;
    }

    // Picks the category at the index as the user does, in the picker.
    void chooseCategory(int index) { form->categoryPicker()->setCurrentIndex(index); }

    // A form ready to send.
    void fill(const QString &text = QStringLiteral("Please add a dark menu bar icon")) {
        chooseCategory(0);
        form->editor()->setText(text);
    }

    QList<RecordedRequest> sent() const {
        QList<RecordedRequest> posts;
        for (const RecordedRequest &request : service.requestsTo(QString::fromLatin1(sendPath))) {
            if (request.method == "POST") {
                posts.append(request);
            }
        }
        return posts;
    }

    ChosenButtonAlerts alerts;
    std::unique_ptr<QDialog> sheet;
    FeedbackView *form = nullptr;
    int dismissed = 0;
};

} // namespace hv::test
