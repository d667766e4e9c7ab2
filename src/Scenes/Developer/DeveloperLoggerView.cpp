/*
 * Holds a snapshot of the log lines and lists those that match a search text. The snapshot is
 * taken again on each show event; in between, typing only filters it, through setSearch() and
 * showRows(). Copying works on the selected rows of the filtered list, whereas an export takes the
 * whole snapshot: exportLogs() puts it into a document, and presentSavePanel() later asks for a
 * path, writes the bytes, clears the document and signals the end.
 */
#include "Scenes/Developer/DeveloperLoggerView.h"

#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "Scenes/Developer/DeveloperControls.h"
#include "Scenes/Developer/DeveloperTexts.h"
#include "Scenes/Developer/ExportSavePanel.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/HourvaneBaseSearchField.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListView>
#include <QPointer>
#include <QStringDecoder>
#include <QStringListModel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace hv {

namespace {
const QString suggestedName = QStringLiteral("hourvane_logs.txt");
}

DeveloperLoggerView::ExportFileDocument DeveloperLoggerView::ExportFileDocument::fromLines(const QStringList &lines) {
    // Line feeds stand only between lines: "a" and "b" give "a\nb", with none at the end, and an
    // empty list gives empty content.
    return {lines.join(u'\n')};
}

QByteArray DeveloperLoggerView::ExportFileDocument::fileContents() const {
    return content.toUtf8();
}

DeveloperLoggerView::ExportFileDocument DeveloperLoggerView::ExportFileDocument::read(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoding runs when the result is converted to QString, so the variable must not become
    // auto: hasError() below would then be asked before any byte was decoded.
    QString text = decoder.decode(file.readAll());
    return {decoder.hasError() ? QString() : std::move(text)};
}

DeveloperLoggerView::DeveloperLoggerView(QWidget *parent) : QWidget(parent) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QHBoxLayout *bar = developerControls::topBar();
    m_searchField = developerControls::searchField(this);
    bar->addWidget(m_searchField);
    bar->addStretch(1);
    m_export = developerControls::toolButton(localized("Export"), QStringLiteral("square.and.arrow.up"), this);
    bar->addWidget(m_export);
    column->addLayout(bar);

    m_model = new QStringListModel(this);
    m_list = new QListView(this);
    m_list->setModel(m_model);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The view measures one row and uses that size for the rest, which keeps a long log quick to
    // lay out. This relies on word wrap staying off.
    m_list->setUniformItemSizes(true);
    m_list->setWordWrap(false);
    m_list->setTextElideMode(Qt::ElideRight);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setFont(controlTheme::systemFont(13));
    // With this policy the context menu consists of the list's own actions, so adding the action
    // to the list is what puts Copy there.
    m_list->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *copy = new QAction(localized("Copy"), m_list);
    connect(copy, &QAction::triggered, this, &DeveloperLoggerView::copySelection);
    m_list->addAction(copy);
    // The list's own copy takes only the current row.
    m_list->installEventFilter(this);
    column->addWidget(m_list, 1);
    controlTheme::follow(m_list, [this] {
        m_list->setStyleSheet(
            QStringLiteral("QListView { background: %1; color: %2; } QListView::item { padding: 2px 8px; }")
                .arg(controlTheme::textBackground().name(QColor::HexArgb),
                     controlTheme::label().name(QColor::HexArgb)));
    });

    connect(m_searchField, &QLineEdit::textChanged, this, &DeveloperLoggerView::setSearch);
    connect(m_export, &QToolButton::clicked, this, &DeveloperLoggerView::exportLogs);
}

bool DeveloperLoggerView::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_list && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)) {
        copySelection();
        // Returning true keeps the key press from the list, whose own copy would otherwise
        // overwrite the clipboard.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void DeveloperLoggerView::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Lines logged while the tab stays on screen appear only after the next show event.
    m_logs = Logger::logLines();
    showRows();
}

QStringList DeveloperLoggerView::filteredLogs() const {
    QStringList shown;
    std::copy_if(m_logs.cbegin(), m_logs.cend(), std::back_inserter(shown),
                 [this](const QString &line) { return developerTexts::matchesSearch(line, m_search); });
    return shown;
}

void DeveloperLoggerView::setSearch(const QString &search) {
    m_search = search;
    // setText() emits textChanged, which calls this method again. The nested call finds equal
    // texts and goes no deeper, and m_search already holds the new value by then.
    if (m_searchField->text() != search) {
        m_searchField->setText(search);
    }
    showRows();
}

void DeveloperLoggerView::showRows() {
    // Replacing the string list resets the model, so the selection is lost with each change of the
    // search.
    m_model->setStringList(filteredLogs());
}

void DeveloperLoggerView::copySelection() const {
    QModelIndexList rows = m_list->selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        return;
    }
    // The selection model gives no promise of list order. If row 5 is picked before row 2, the
    // sort still puts row 2 first on the clipboard.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    QStringList lines;
    for (const QModelIndex &row : rows) {
        lines.append(row.data().toString());
    }
    QApplication::clipboard()->setText(lines.join(u'\n'));
}

void DeveloperLoggerView::exportLogs() {
    m_document = ExportFileDocument::fromLines(m_logs);
    // The panel opens from the main loop, not from inside the click.
    QMetaObject::invokeMethod(this, &DeveloperLoggerView::presentSavePanel, Qt::QueuedConnection);
}

void DeveloperLoggerView::presentSavePanel() {
    // The document is gone if an earlier queued call has already completed the export.
    if (!m_document) {
        return;
    }
    // The view may be destroyed while the panel is open. The guard is therefore checked before any
    // member is touched again, and the document is copied to a local beforehand.
    const QPointer<DeveloperLoggerView> self(this);
    const ExportFileDocument document = *m_document;
    const std::optional<QString> path = exportSavePanel::ask(this, suggestedName);
    if (!self) {
        return;
    }
    // No path means that nothing is written; the document is still cleared and the signal still
    // sent.
    if (path) {
        exportSavePanel::save(*path, document.fileContents());
    }
    m_document.reset();
    emit exportFinished();
}

} // namespace hv
