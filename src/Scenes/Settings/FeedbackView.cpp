/*
 * Builds the feedback form and keeps its widgets in step with a FeedbackStore. User input goes
 * from a widget to a store setter, the store emits changed(), and reload() brings the widgets in
 * line with the store. That circle ends because reload() writes only where a widget differs, and
 * blocks the signals of the pickers and the switch while it does. Once the service's lists arrive,
 * fillPickers() runs before the reload that selects an entry. An event filter on the surrounding
 * window turns its Escape and close into the store's cancel().
 */
#include "Scenes/Settings/FeedbackView.h"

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
#include <QTextCursor>
#include <QVBoxLayout>

namespace hv {

namespace {

const GroupBoxRow::Horizontal pickerRowLayout{16, 80};
// Used when the button is made and again in reload(), which has to restore it after changing the
// label.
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
    // Adding the first item to an empty combo box selects it. Unblocked, that would reach
    // setPlatform() or setCategory() and replace the store's choice with the first entry.
    const QSignalBlocker quiet(picker);
    picker->clear();
    for (const Option &option : options) {
        picker->addItem(option.label, option.localizationKey);
    }
    // Nothing is selected until the next reload() calls showChoice().
    picker->setCurrentIndex(-1);
}

template <typename Option>
void showChoice(QComboBox *picker, const QList<Option> &options, const std::optional<Option> &chosen) {
    // No choice, or one that is not in the list, gives -1 and an empty picker; the second of three
    // options gives 1.
    const qsizetype index = chosen ? options.indexOf(*chosen) : -1;
    if (picker->currentIndex() != index) {
        // The value comes from the store, so it must not be sent back there as if the user had
        // picked it.
        const QSignalBlocker quiet(picker);
        picker->setCurrentIndex(int(index));
    }
}

// A combo box reports -1 when nothing is selected, which becomes "no choice" in the store. With
// three options, 0 to 2 are valid.
template <typename Option> std::optional<Option> optionAt(const QList<Option> &options, int index) {
    if (index < 0 || index >= options.size()) {
        return std::nullopt;
    }
    return options[index];
}

} // namespace

// The store is a child of the view and goes with it. The order matters: reload() uses the pickers,
// the editor, the switch and both buttons, so the section and the button row must exist before the
// store's signals are connected and before the first reload() at the end.
FeedbackView::FeedbackView(DataProvider *provider, std::function<void()> onDismiss, QWidget *parent)
    : QWidget(parent), m_store(new FeedbackStore(provider, std::move(onDismiss), this)) {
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
    connect(m_store, &FeedbackStore::optionsChanged, this, &FeedbackView::fillPickers);
    connect(m_store, &FeedbackStore::changed, this, &FeedbackView::reload);
    // Loading waits for the first showing, so a form that is built but never shown sends no
    // request.
    onFirstAppear(this, [this] { m_store->loadOptions(); });
    reload();
}

// The QPointer is null if the window was destroyed first, and then there is no filter to remove.
FeedbackView::~FeedbackView() {
    if (m_watchedWindow) {
        m_watchedWindow->removeEventFilter(this);
    }
}

// The pickers' handlers look up the index in the store's current lists, so the items must stand in
// the same order as those lists; fill() sees to that.
QWidget *FeedbackView::makeSection() {
    auto *section = new GroupBoxSection(Qt::AlignLeft, m_content);
    m_platformPicker = menuPicker();
    connect(m_platformPicker, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_store->setPlatform(optionAt(m_store->options().platformOptions, index)); });
    section->addChild(new GroupBoxRow(pickerRowLayout, GroupBoxRow::Title::key(QStringLiteral("Platform")),
                                      std::nullopt, true, m_platformPicker));
    m_categoryPicker = menuPicker();
    connect(m_categoryPicker, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_store->setCategory(optionAt(m_store->options().categoryOptions, index)); });
    section->addChild(new GroupBoxRow(pickerRowLayout, GroupBoxRow::Title::key(QStringLiteral("Category")),
                                      std::nullopt, true, m_categoryPicker));
    m_editor = new PlaceholderTextEditor(
        QStringLiteral("Tell us your idea, how it would help you, and where you expect to see it"));
    connect(m_editor, &PlaceholderTextEditor::textChanged, this, &FeedbackView::textEdited);
    // A row laid out in a column keeps its content at its own width: the editor spans the box.
    m_editor->setMinimumWidth(width - 2 * 20 - 2 * (GroupBoxSection::boxMargin + GroupBoxSection::horizontalInset));
    auto *textRow =
        new GroupBoxRow(GroupBoxRow::Vertical{}, GroupBoxRow::Title::key(QStringLiteral("Share your feedback")),
                        std::nullopt, true, m_editor);
    textRow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    section->addChild(textRow);
    // The switch starts from the store's value and reports later changes through the callback.
    m_researchRow = GroupBoxRow::toggleRow(
        GroupBoxRow::Horizontal{},
        GroupBoxRow::Title::key(QStringLiteral("I’d like to participate in product research")), std::nullopt, false,
        m_store->productResearch(), [this](bool isOn) { m_store->setProductResearch(isOn); });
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
    connect(m_cancel, &QPushButton::clicked, m_store, &FeedbackStore::cancel);
    m_submit = new FormButton(localized("Submit"), FormButton::Style::prominent, row);
    m_submit->setShortcut(submitShortcut);
    connect(m_submit, &QPushButton::clicked, m_store, &FeedbackStore::submit);
    // Return belongs to the text: it starts a new line, and neither submits nor cancels.
    for (FormButton *button : {m_cancel, m_submit}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    // The spinner takes the label's place while a request runs, and the button keeps its size.
    m_submit->setFixedWidth(m_submit->sizeHint().width());
    // As a child of the button, the spinner moves with it and is drawn over it; reload() sets its
    // place when it is needed.
    m_submitSpinner = new HourvaneLoaderView(m_submit);
    m_submitSpinner->setSize(10);
    m_submitSpinner->stopAnimating();
    line->addWidget(m_cancel);
    line->addWidget(m_submit);
    return row;
}

void FeedbackView::fillPickers() {
    fill(m_platformPicker, m_store->options().platformOptions);
    fill(m_categoryPicker, m_store->options().categoryOptions);
}

// Runs on each change of the editor's text. The limited text is a prefix of the full one, so a
// difference in length is enough to tell that something was cut off.
void FeedbackView::textEdited(const QString &text) {
    const QString kept = FeedbackStore::limitedText(text);
    if (m_editor->text().size() > kept.size()) {
        // What lies beyond the limit goes from the editor too, leaving the caret where it can stay.
        QTextCursor cut(m_editor->editor()->document());
        // Both the kept length and the document's positions count UTF-16 units, so a kept text of
        // 4000 units puts the cursor just after its last character. The selection then runs from
        // there to the end.
        cut.setPosition(int(kept.size()));
        cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cut.removeSelectedText();
    }
    // Comes after the cut, because the store answers with changed() and so with reload(): if the
    // editor still held the longer text, reload() would replace all of it and lose the caret.
    m_store->setText(kept);
}

// Brings every control in line with the store and may be called at any time after construction. It
// runs on each keystroke, so it leaves alone what already agrees.
void FeedbackView::reload() {
    const bool loading = m_store->isLoading();
    showChoice(m_platformPicker, m_store->options().platformOptions, m_store->platform());
    showChoice(m_categoryPicker, m_store->options().categoryOptions, m_store->category());
    // Without the comparison, setting the text would report an edit, which would change the store
    // and lead back here.
    if (m_editor->text() != m_store->text()) {
        m_editor->setText(m_store->text());
    }
    if (QAbstractButton *toggle = m_researchRow->toggle();
        toggle && toggle->isChecked() != m_store->productResearch()) {
        const QSignalBlocker quiet(toggle);
        toggle->setChecked(m_store->productResearch());
    }
    // Disabling the content also disables the pickers, the editor and the switch inside it, so the
    // values stay as they are while a request runs.
    m_content->setEnabled(!loading);
    m_cancel->setEnabled(!loading);
    // The store's answer already covers loading as well as a missing platform, category or text.
    m_submit->setEnabled(!m_store->isSubmitDisabled());
    // An empty label marks the loading look, so the label changes only when the state does. When
    // loading starts, "is empty" is false and loading is true, and the label is cleared; on a
    // further reload both are true and nothing happens.
    if (m_submit->text().isEmpty() != loading) {
        m_submit->setText(loading ? QString() : localized("Submit"));
        // A new label sets the button's shortcut from its mnemonic.
        m_submit->setShortcut(submitShortcut);
    }
    if (loading) {
        // Taken afresh here, since the button has no final size when the row is built.
        m_submitSpinner->setGeometry(m_submit->rect());
        m_submitSpinner->startAnimating();
    } else {
        m_submitSpinner->stopAnimating();
    }
    // Sent last, so that listeners find the widgets already up to date.
    emit changed();
}

// MARK: - The sheet's window

void FeedbackView::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    QWidget *sheet = window();
    // A view that is its own window gets no filter. If the view has moved to another window since
    // the last showing, the filter moves with it, so the old window closes normally again.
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
    // The key is swallowed even when cancel() does nothing because a request is running; otherwise
    // Escape could close the sheet in the middle of sending.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Cancel)) {
        m_store->cancel();
        return true;
    }
    if (event->type() == QEvent::Close) {
        // A close event starts out accepted, and returning true only stops its delivery. Without
        // ignore() the window would still close, before the user has answered the question about
        // discarding.
        event->ignore();
        m_store->cancel();
        return true;
    }
    return false;
}

} // namespace hv
