/*
 * Shows a SurveyStore as three menus and a submit button. A choice in a menu goes to the store,
 * whose changed signal runs refresh, and refresh sets the menus, the enabled state and the button
 * from the store; the store thus stays the one place where answers are held. The button and the
 * keyboard shortcut both lead to the store's submit. When a sending fails, the view lifts the
 * dismissal lock from its window. The submit button paints itself and turns its spinner with a
 * timer.
 */
#include "Scenes/Settings/SurveyView.h"

#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/Settings/SheetDismissalLock.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/GroupBoxRow.h"
#include "Scenes/_Components/GroupBoxSection.h"
#include "Scenes/_Components/MenuWheel.h"
#include "Scenes/_Components/ThemeHandlerModifier.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace hv {

namespace {

constexpr qreal buttonRadius = 5;
constexpr int buttonPadding = 14;
constexpr int buttonHeight = 24;
constexpr int spinnerSide = 12;

} // namespace

SurveySubmitButton::SurveySubmitButton(const QString &title, QWidget *parent)
    : QPushButton(title, parent), m_spin(new QTimer(this)) {
    setFont(controlTheme::systemFont(13));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    m_spin->setInterval(80);
    connect(m_spin, &QTimer::timeout, this, [this] {
        // Twelve steps of 30 degrees make a full turn, at 80 ms a step in 960 ms; from 330 the
        // angle goes back to 0.
        m_angle = (m_angle + 30) % 360;
        update();
    });
    controlTheme::follow(this, [this] { update(); });
}

void SurveySubmitButton::setLoading(bool loading) {
    m_loading = loading;
    if (loading) {
        // refresh can call this again during a sending. Starting a running timer only begins its
        // interval anew, and the angle carries on from where it was.
        m_spin->start();
    } else {
        m_spin->stop();
    }
    update();
}

// The width comes from the label even while the spinner is shown, and the size policy is fixed, so
// the button does not jump when loading starts. A label 110 pixels wide gives 110 + 2 * 14 = 138
// by 24.
QSize SurveySubmitButton::sizeHint() const {
    return {fontMetrics().horizontalAdvance(text()) + 2 * buttonPadding, buttonHeight};
}

void SurveySubmitButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = controlTheme::controlAccent();
    QColor ink = Qt::white;
    // The button is disabled during a sending too, since canSubmit is false then. Without the
    // second condition the spinner would be drawn at half strength.
    if (!isEnabled() && !m_loading) {
        fill.setAlphaF(0.5);
        ink.setAlphaF(0.5);
    }
    if (isDown()) {
        fill = fill.darker(115);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), buttonRadius, buttonRadius);
    if (!m_loading) {
        painter.setPen(ink);
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
        return;
    }
    const QRectF spinner(QPointF(rect().center()) - QPointF(spinnerSide / 2.0, spinnerSide / 2.0),
                         QSizeF(spinnerSide, spinnerSide));
    painter.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arcs in sixteenths of a degree, anticlockwise when positive, so the negated angle
    // turns the spinner clockwise. At 30 degrees the arc starts at -480 and spans 4320, which
    // leaves a quarter of the circle open.
    painter.drawArc(spinner, -m_angle * 16, 270 * 16);
}

// The position gives the question's number: entry 0 is question 1, whose key SurveyStore::submit
// passes as its first argument. Reordering the entries changes which answer goes into which
// argument there.
const std::array<SurveyView::Question, 3> &SurveyView::questions() {
    static const std::array<Question, 3> fixed{{
        {"I’m here to", "Select primary goal", &Survey::primaryGoal},
        {"with my team of", "Select size", &Survey::teamSize},
        {"and our primary billing model is", "Select model", &Survey::billingModel},
    }};
    return fixed;
}

SurveyView::SurveyView(DataProvider &provider, Survey survey, std::function<void()> onDismiss, QWidget *parent)
    : QWidget(parent), m_survey(std::move(survey)), m_store(new SurveyStore(provider, std::move(onDismiss), this)) {
    setFixedWidth(sheetWidth);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_content = new QWidget(this);
    outer->addWidget(m_content);
    auto *layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(20);

    auto *title = new QLabel(localized("Help us customize your Hourvane experience"), m_content);
    title->setFont(controlTheme::systemFont(17));
    title->setWordWrap(true);
    layout->addWidget(title);

    auto *section = new GroupBoxSection(Qt::AlignLeft, m_content);
    for (int number = 1; number <= int(questions().size()); ++number) {
        const Question &question = questions().at(number - 1);
        auto *menu = new QComboBox();
        // The placeholder sits at index 0 and carries no data, which is what marks it as no
        // answer.
        menu->addItem(localized(question.placeholder));
        for (const Survey::Answer &answer : m_survey.*question.options) {
            // The service's own words, shown as they came.
            menu->addItem(answer.label, answer.localizationKey);
        }
        menu->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        MenuWheel::takeOnlyWithFocus(menu);
        controlTheme::follow(menu);
        // activated comes only from the user's own choice, not from the setCurrentIndex calls in
        // refresh, so setting the menus does not write back to the store.
        connect(menu, &QComboBox::activated, this, [this, number, menu](int index) {
            // Index 0 has an invalid value and so removes the question's answer; index 2 stores
            // the key of the second option.
            const QVariant key = menu->itemData(index);
            select(number, key.isValid() ? std::optional(key.toString()) : std::nullopt);
        });
        m_menus.insert(number, menu);
        section->addChild(new GroupBoxRow(GroupBoxRow::Vertical{}, GroupBoxRow::Title::key(question.text), std::nullopt,
                                          false, menu));
    }
    layout->addWidget(section);

    m_submit = new SurveySubmitButton(localized("Start using Hourvane"), m_content);
    // A disabled button sends no click, so the enabled state set in refresh stands in for a
    // canSubmit check here.
    connect(m_submit, &QPushButton::clicked, m_store, &SurveyStore::submit);
    auto *buttonRow = new QHBoxLayout();
    buttonRow->addStretch(1);
    buttonRow->addWidget(m_submit);
    layout->addLayout(buttonRow);

    auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this] {
        // The shortcut belongs to the view and does not pass through the button, so it has to ask
        // for itself.
        if (canSubmit()) {
            submit();
        }
    });
    connect(m_store, &SurveyStore::changed, this, &SurveyView::refresh);
    connect(m_store, &SurveyStore::loadingChanged, this, &SurveyView::isLoadingChanged);
    // The answers could not be sent (offline, or the service refused): the sheet may be closed again, and the
    // service asks for the survey at the next start.
    connect(m_store, &SurveyStore::sendFailed, this, [this] {
        // window() returns the view itself when it is a top-level widget; there is no surrounding
        // sheet to release then.
        if (QWidget *sheet = window(); sheet != this) {
            SheetDismissalLock::release(sheet);
        }
    });
    themeHandler(this);
    controlTheme::follow(this);
    setAutoFillBackground(true);
    // Nothing is chosen yet, so this first run puts the menus on their placeholders and disables
    // the button.
    refresh();
}

void SurveyView::refresh() {
    for (auto it = m_menus.cbegin(); it != m_menus.cend(); ++it) {
        const auto chosen = selection().constFind(it.key());
        // findData gives -1 for a key that is not among the options; the max below turns it into
        // 0, so the menu shows its placeholder although the store still holds that key.
        const int index = chosen == selection().cend() ? 0 : (*it)->findData(*chosen);
        (*it)->setCurrentIndex(std::max(index, 0));
    }
    // Disabling the container disables the menus within it, so the answers cannot be changed from
    // them during a sending.
    m_content->setEnabled(!isLoading());
    m_submit->setLoading(isLoading());
    m_submit->setEnabled(canSubmit());
}

} // namespace hv
