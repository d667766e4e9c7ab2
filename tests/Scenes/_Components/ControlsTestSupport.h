#pragma once

#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "ExtensionsAndHelpers/TaskTimer.h"
#include "Scenes/_Components/HourvaneDropdown.h"
#include "support/CoroutineTest.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *out) {
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace hv::test {

// Timed behaviour of the controls runs at a tenth of its real pace.
constexpr double controlsSleepScale = 0.1;

inline void setDarkTheme(bool dark) {
    AppSharedData::setUseSystemThemeEnabled(false);
    AppSharedData::setDarkModeEnabled(dark);
    NotificationCenter::defaultCenter().post(NotificationName::themeChanged);
}

// The release of a key held down: the platform repeats it, and the controls ignore it.
inline void releaseAutoRepeat(QWidget *widget, Qt::Key key) {
    QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(widget, &event);
}

// A shown and active window holding the controls under test, with a second field to move the keyboard to.
class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        setSleepScale(controlsSleepScale);
        setDarkTheme(false);
        window = std::make_unique<QWidget>();
        window->resize(360, 240);
        layout = new QVBoxLayout(window.get());
    }

    void TearDown() override {
        window.reset();
        setSleepScale(1.0);
    }

    void show() {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // Children added to a shown window are shown on the next turn of the loop.
        QCoreApplication::processEvents();
    }

    std::unique_ptr<QWidget> window;
    QVBoxLayout *layout = nullptr;
};

// Writes down every report of a dropdown, in order, and answers the checkmark question from a set of labels.
class DropdownRecorder : public QObject, public HourvaneDropdownDelegate {
public:
    QStringList calls;
    QList<std::shared_ptr<const HourvaneDropdown::RowConfig>> selections;
    QStringList checkedLabels;

    qsizetype count(const QString &call) const { return calls.count(call); }

    void dropdownTextDidChange(HourvaneDropdown *) override { calls << "textDidChange"; }
    void dropdownDidRequestSearch(HourvaneDropdown *) override { calls << "requestSearch"; }
    void dropdownDidBeginEditing(HourvaneDropdown *) override { calls << "beginEditing"; }
    void dropdownDidEndEditing(HourvaneDropdown *) override { calls << "endEditing"; }
    void dropdownDidShow(HourvaneDropdown *) override { calls << "show"; }
    void dropdownDidClose(HourvaneDropdown *) override { calls << "close"; }
    void dropdownDidChooseAddProposal(HourvaneDropdown *) override { calls << "addProposal"; }
    bool dropdownIsSelected(HourvaneDropdown *, const HourvaneDropdown::RowConfig &row) override {
        return checkedLabels.contains(row.label().plainText());
    }
    void dropdownDidSelect(HourvaneDropdown *, const std::shared_ptr<const HourvaneDropdown::RowConfig> &row) override {
        calls << "select";
        selections << row;
    }
    // Counted apart: a list shorter than its window is at its end at every change of size.
    void dropdownDidReachEnd(HourvaneDropdown *) override { ++reachedEnd; }
    int reachedEnd = 0;
};

inline QList<HourvaneDropdown::Item> plainRows(int count, const QString &prefix = QStringLiteral("Row ")) {
    QList<HourvaneDropdown::Item> items;
    for (int i = 0; i < count; ++i) {
        items << HourvaneDropdown::Item::row(prefix + QString::number(i));
    }
    return items;
}

} // namespace hv::test
