#include "Scenes/Settings/FeedbackView.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/Pickers/FormButton.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/GroupBoxRow.h"
#include "Scenes/_Components/GroupBoxSection.h"
#include "Scenes/_Components/HourvaneLoaderView.h"
#include "Scenes/_Components/MenuWheel.h"
#include "Scenes/_Components/OnFirstAppearModifier.h"
#include "Scenes/_Components/PlaceholderTextEditor.h"
#include "Scenes/_Components/ThemeHandlerModifier.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QVBoxLayout>

namespace hv {

namespace {

const GroupBoxRow::Horizontal pickerRowLayout{16, 80};
const QKeySequence submitShortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_S);

QComboBox *menuPicker() {
    auto *picker = new QComboBox();
    picker->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    picker->setFont(controlTheme::systemFont(13));
    MenuWheel::takeOnlyWithFocus(picker);
    controlTheme::follow(picker);
    return picker;
}

// The picker's items are the service's options in its order, shown by their labels as sent.
template <typename Option> void fill(QComboBox *picker, const QList<Option> &options) {
    const QSignalBlocker quiet(picker);
    picker->clear();
    for (const Option &option : options) {
        picker->addItem(option.label, option.localizationKey);
    }
    picker->setCurrentIndex(-1);
}

template <typename Option>
void showChoice(QComboBox *picker, const QList<Option> &options, const std::optional<Option> &chosen) {
    const qsizetype index = chosen ? options.indexOf(*chosen) : -1;
    if (picker->currentIndex() != index) {
        const QSignalBlocker quiet(picker);
        picker->setCurrentIndex(int(index));
    }
}

template <typename Option> std::optional<Option> optionAt(const QList<Option> &options, int index) {
    if (index < 0 || index >= options.size()) {
        return std::nullopt;
    }
    return options[index];
}

} // namespace

FeedbackView::FeedbackView(DataProvider *provider, std::function<void()> onDismiss, QWidget *parent)
    : QWidget(parent), m_provider(provider), m_onDismiss(std::move(onDismiss)) {
    setFixedWidth(width);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_content = new QWidget(this);
    outer->addWidget(m_content);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(20);
    auto *heading = new QLabel(localized("Feedback"), m_content);
    heading->setTextFormat(Qt::PlainText);
    heading->setFont(controlTheme::systemFont(17));
    column->addWidget(heading);
    column->addWidget(makeSection());
    column->addWidget(makeButtonRow());

    themeHandler(this);
    controlTheme::follow(this);
    setAutoFillBackground(true);
    onFirstAppear(this, [this] { loadOptions(); });
    reload();
}

FeedbackView::~FeedbackView() {
    if (m_watchedWindow) {
        m_watchedWindow->removeEventFilter(this);
    }
}

QWidget *FeedbackView::makeSection() {
    auto *section = new GroupBoxSection(Qt::AlignLeft, m_content);
    m_platformPicker = menuPicker();
    connect(m_platformPicker, &QComboBox::currentIndexChanged, this,
            [this](int index) { setPlatform(optionAt(m_options.platformOptions, index)); });
    section->addChild(new GroupBoxRow(pickerRowLayout, GroupBoxRow::Title::key(QStringLiteral("Platform")),
                                      std::nullopt, true, m_platformPicker));
    m_categoryPicker = menuPicker();
    connect(m_categoryPicker, &QComboBox::currentIndexChanged, this,
            [this](int index) { setCategory(optionAt(m_options.categoryOptions, index)); });
    section->addChild(new GroupBoxRow(pickerRowLayout, GroupBoxRow::Title::key(QStringLiteral("Category")),
                                      std::nullopt, true, m_categoryPicker));
    m_editor = new PlaceholderTextEditor(
        QStringLiteral("Tell us your idea, how it would help you, and where you expect to see it"));
    connect(m_editor, &PlaceholderTextEditor::textChanged, this, &FeedbackView::setText);
    // A row laid out in a column keeps its content at its own width: the editor spans the box.
    m_editor->setMinimumWidth(width - 2 * 20 - 2 * (GroupBoxSection::boxMargin + GroupBoxSection::horizontalInset));
    auto *textRow =
        new GroupBoxRow(GroupBoxRow::Vertical{}, GroupBoxRow::Title::key(QStringLiteral("Share your feedback")),
                        std::nullopt, true, m_editor);
    textRow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    section->addChild(textRow);
    m_researchRow =
        GroupBoxRow::toggleRow(GroupBoxRow::Horizontal{},
                               GroupBoxRow::Title::key(QStringLiteral("I’d like to participate in product research")),
                               std::nullopt, false, m_productResearch, [this](bool isOn) { setProductResearch(isOn); });
    section->addChild(m_researchRow);
    return section;
}

QWidget *FeedbackView::makeButtonRow() {
    auto *row = new QWidget(m_content);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addStretch(1);
    m_cancel = new FormButton(localized("Cancel"), FormButton::Style::bordered, row);
    m_cancel->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    connect(m_cancel, &QPushButton::clicked, this, &FeedbackView::cancel);
    m_submit = new FormButton(localized("Submit"), FormButton::Style::prominent, row);
    m_submit->setShortcut(submitShortcut);
    connect(m_submit, &QPushButton::clicked, this, &FeedbackView::submit);
    // Return belongs to the text: it starts a new line, and neither submits nor cancels.
    for (FormButton *button : {m_cancel, m_submit}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    // The spinner takes the label's place while a request runs, and the button keeps its size.
    m_submit->setFixedWidth(m_submit->sizeHint().width());
    m_submitSpinner = new HourvaneLoaderView(m_submit);
    m_submitSpinner->setSize(10);
    m_submitSpinner->stopAnimating();
    line->addWidget(m_cancel);
    line->addWidget(m_submit);
    return row;
}

void FeedbackView::reload() {
    showChoice(m_platformPicker, m_options.platformOptions, m_platform);
    showChoice(m_categoryPicker, m_options.categoryOptions, m_category);
    if (m_editor->text() != m_text) {
        m_editor->setText(m_text);
    }
    if (QAbstractButton *toggle = m_researchRow->toggle(); toggle && toggle->isChecked() != m_productResearch) {
        const QSignalBlocker quiet(toggle);
        toggle->setChecked(m_productResearch);
    }
    m_content->setEnabled(!m_isLoading);
    m_cancel->setEnabled(!m_isLoading);
    m_submit->setEnabled(!isSubmitDisabled());
    if (m_submit->text().isEmpty() != m_isLoading) {
        m_submit->setText(m_isLoading ? QString() : localized("Submit"));
        // A new label sets the button's shortcut from its mnemonic.
        m_submit->setShortcut(submitShortcut);
    }
    if (m_isLoading) {
        m_submitSpinner->setGeometry(m_submit->rect());
        m_submitSpinner->startAnimating();
    } else {
        m_submitSpinner->stopAnimating();
    }
    emit changed();
}

// MARK: - State

bool FeedbackView::isSubmitDisabled() const {
    return !m_platform || !m_category || m_text.trimmed().isEmpty() || m_isLoading;
}

QString FeedbackView::limitedText(const QString &text) {
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end != -1; end = graphemes.toNextBoundary()) {
        if (++count == textLimit) {
            return text.left(end);
        }
    }
    return text;
}

void FeedbackView::setPlatform(const std::optional<FeedbackOptions::Platform> &platform) {
    m_platform = platform;
    reload();
}

void FeedbackView::setCategory(const std::optional<FeedbackOptions::Category> &category) {
    m_category = category;
    reload();
}

void FeedbackView::setText(const QString &text) {
    m_text = limitedText(text);
    if (m_editor->text().size() > m_text.size()) {
        // What lies beyond the limit goes from the editor too, leaving the caret where it can stay.
        QTextCursor cut(m_editor->editor()->document());
        cut.setPosition(int(m_text.size()));
        cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cut.removeSelectedText();
    }
    reload();
}

void FeedbackView::setProductResearch(bool productResearch) {
    m_productResearch = productResearch;
    reload();
}

void FeedbackView::setLoading(bool isLoading) {
    m_isLoading = isLoading;
    reload();
}

bool FeedbackView::isTouched() const {
    return m_category || !m_text.isEmpty();
}

std::function<void()> FeedbackView::dismissal(QPointer<FeedbackView> view, std::function<void()> onDismiss) {
    return [view, onDismiss = std::move(onDismiss)] {
        if (view && onDismiss) {
            onDismiss();
        }
    };
}

// MARK: - Actions

void FeedbackView::loadOptions() {
    launch([view = QPointer(this), provider = m_provider] { return load(view, provider); }, nullptr);
}

void FeedbackView::cancel() {
    if (m_isLoading) {
        return;
    }
    if (!isTouched()) {
        if (m_onDismiss) {
            m_onDismiss();
        }
        return;
    }
    AlertService::shared().show(
        localized("Discard feedback"),
        localized("If you cancel now, your feedback will not be saved and you’ll need to start over later."),
        AlertService::Action{localized("Discard"), dismissal(this, m_onDismiss)},
        AlertService::Action{localized("Back to form"), {}}, std::nullopt, AlertStyle::warning);
}

void FeedbackView::submit() {
    if (!m_platform || !m_category || isSubmitDisabled()) {
        return;
    }
    launch([view = QPointer(this), provider = m_provider, onDismiss = m_onDismiss, platform = *m_platform,
            category = *m_category, feedback = m_text.trimmed(),
            research =
                m_productResearch] { return send(view, provider, onDismiss, platform, category, feedback, research); },
           nullptr);
}

void FeedbackView::report(const std::exception_ptr &failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const HourvaneError &error) {
        AlertService::shared().show(error);
    } catch (...) {
        // Only the service's errors have a message for the user.
    }
}

QCoro::Task<> FeedbackView::load(QPointer<FeedbackView> view, QPointer<DataProvider> provider) {
    if (!view || !provider) {
        co_return;
    }
    view->setLoading(true);
    std::exception_ptr failure;
    FeedbackOptions options;
    try {
        QCoro::Task<FeedbackOptions> loading = provider->feedbackOptions();
        options = co_await std::move(loading);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        report(failure);
    }
    if (!view) {
        co_return;
    }
    if (!failure) {
        view->m_options = options;
        fill(view->m_platformPicker, options.platformOptions);
        fill(view->m_categoryPicker, options.categoryOptions);
        view->m_platform.reset();
        for (const FeedbackOptions::Platform &platform : options.platformOptions) {
            if (platform.localizationKey == QLatin1String(defaultPlatformKey)) {
                view->m_platform = platform;
                break;
            }
        }
    }
    view->setLoading(false);
}

QCoro::Task<> FeedbackView::send(QPointer<FeedbackView> view, QPointer<DataProvider> provider,
                                 std::function<void()> onDismiss, FeedbackOptions::Platform platform,
                                 FeedbackOptions::Category category, QString feedback, bool productResearch) {
    if (!view || !provider) {
        co_return;
    }
    view->setLoading(true);
    std::exception_ptr failure;
    try {
        QCoro::Task<> sending =
            provider->sendFeedback(feedback, platform.localizationKey, category.localizationKey, productResearch);
        co_await std::move(sending);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        AlertService::shared().show(
            localized("Thank you for submitting your feedback!"),
            localized("The product team regularly reviews all submissions to plan and update the future roadmap."),
            AlertService::Action::ok(dismissal(view, std::move(onDismiss))));
    } else {
        try {
            std::rethrow_exception(failure);
        } catch (const HourvaneError &error) {
            if (error.isServerError(HourvaneError::Server::tooManyRequestsFeedbackForm)) {
                AlertService::shared().show(
                    localized("You've reached the limit of 5 feedback submissions for today. Please try again "
                              "tomorrow."),
                    QString(), AlertService::Action::ok());
            } else {
                AlertService::shared().show(error);
            }
        } catch (...) {
            // Only the service's errors have a message for the user.
        }
    }
    if (view) {
        view->setLoading(false);
    }
}

// MARK: - The sheet's window

void FeedbackView::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    QWidget *sheet = window();
    if (sheet != this && sheet != m_watchedWindow) {
        if (m_watchedWindow) {
            m_watchedWindow->removeEventFilter(this);
        }
        m_watchedWindow = sheet;
        sheet->installEventFilter(this);
    }
}

// The sheet's own Escape and close would close it without a word: both are Cancel here.
bool FeedbackView::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_watchedWindow) {
        return false;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Cancel)) {
        cancel();
        return true;
    }
    if (event->type() == QEvent::Close) {
        event->ignore();
        cancel();
        return true;
    }
    return false;
}

} // namespace hv
