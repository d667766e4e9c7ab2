#pragma once

#include <QHash>
#include <QString>

#include <optional>
#include <utility>

namespace hv {

// What the automatic tracker asks a known application (a browser, an office or design program) about the
// page or document it shows, beyond what its window tells.
enum class DocumentQuery {
    chromeTabTitle,
    chromeTabURL,
    safariDocumentName,
    safariDocumentURL,
    wordDocumentName,
    excelWorkbookName,
    powerPointPresentationName,
    firefoxWindowName,
    photoshopDocumentName,
    vectorworksWindowName,
    readerDocumentName,
    illustratorDocumentName,
    inDesignDocumentName,
};

// Asks running applications through their scripting interfaces, on the main thread, which waits for the answer.
// An application that cannot be asked, or that refuses, answers nothing.
class ApplicationScripts {
public:
    virtual ~ApplicationScripts() = default;

    // The text the application answers; an empty text is an answer.
    virtual std::optional<QString> answer(DocumentQuery query) = 0;
    // The title and address of the browser's active tab: two empty texts when it has no window or tab.
    virtual std::optional<std::pair<QString, QString>> braveTabTitleAndURL() = 0;

    // The process's scripts: none on Linux, where no application answers such questions. A test may install its
    // own and must uninstall it (nullptr) before it dies.
    static ApplicationScripts &instance();
    static void setInstance(ApplicationScripts *scripts);
};

// Linux desktops have no common scripting interface through which a browser tells its page's address or an
// office program its document, so every question goes unanswered.
class NoApplicationScripts final : public ApplicationScripts {
public:
    std::optional<QString> answer(DocumentQuery) override { return std::nullopt; }
    std::optional<std::pair<QString, QString>> braveTabTitleAndURL() override { return std::nullopt; }
};

// Answers that tests set by hand; it counts the questions.
class ManualApplicationScripts final : public ApplicationScripts {
public:
    std::optional<QString> answer(DocumentQuery query) override {
        ++m_questions;
        const auto found = m_answers.constFind(query);
        return found == m_answers.constEnd() ? std::nullopt : std::optional(*found);
    }
    std::optional<std::pair<QString, QString>> braveTabTitleAndURL() override {
        ++m_questions;
        return m_brave;
    }

    void setAnswer(DocumentQuery query, const QString &answer) { m_answers.insert(query, answer); }
    void setBraveAnswer(std::optional<std::pair<QString, QString>> answer) { m_brave = std::move(answer); }
    int questions() const { return m_questions; }

private:
    QHash<DocumentQuery, QString> m_answers;
    std::optional<std::pair<QString, QString>> m_brave;
    int m_questions = 0;
};

} // namespace hv
