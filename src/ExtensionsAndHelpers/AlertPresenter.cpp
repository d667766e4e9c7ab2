#include "ExtensionsAndHelpers/AlertPresenter.h"

#include "ExtensionsAndHelpers/Extensions/Image.h"
#include "ExtensionsAndHelpers/Localization.h"

#include <QLabel>
#include <QList>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace hv {

namespace {

// The width at which a message wraps.
constexpr int messageWidth = 300;

// A button's text treats "&" as the mark of a mnemonic.
QString literalButtonText(QString title) {
    return title.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

std::function<void(QWidget &)> &appearance() {
    static std::function<void(QWidget &)> set;
    return set;
}

} // namespace

void MessageBoxAlertPresenter::setAppearance(std::function<void(QWidget &box)> appearance) {
    hv::appearance() = std::move(appearance);
}

std::optional<int> MessageBoxAlertPresenter::runModal(const Alert &alert) {
    QMessageBox box;
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);
    box.setText(alert.title);
    box.setInformativeText(alert.message);
    // The informative text has a label of its own, which does not follow the box's text format. The box takes its
    // width from the title, so a message longer than a short title would wrap into a narrow column of its own.
    if (auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"))) {
        label->setTextFormat(Qt::PlainText);
        label->setMinimumWidth(std::min(label->fontMetrics().horizontalAdvance(alert.message), messageWidth));
    }
    box.setIconPixmap(alertIcon().pixmap(iconSize, iconSize));
    if (alert.onTopOfAllWindows) {
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }

    // Action buttons keep the order in which they are added, so the last one added lands at the right end.
    QList<QPushButton *> buttons(alert.buttonTitles.size(), nullptr);
    for (qsizetype i = alert.buttonTitles.size() - 1; i >= 0; --i) {
        buttons[i] = box.addButton(literalButtonText(alert.buttonTitles[i]), QMessageBox::ActionRole);
        if (alert.buttonTitles[i] == localized("Cancel")) {
            box.setEscapeButton(buttons[i]);
        }
    }
    if (!buttons.isEmpty()) {
        box.setDefaultButton(buttons.constFirst());
    }

    if (appearance()) {
        appearance()(box);
    }
    if (shown) {
        QTimer::singleShot(0, &box, [this, &box] { shown(box); });
    }
    box.exec();
    const qsizetype pressed = buttons.indexOf(qobject_cast<QPushButton *>(box.clickedButton()));
    if (pressed < 0) {
        return std::nullopt;
    }
    return int(pressed);
}

} // namespace hv
