#pragma once

#include "Scenes/_Components/StyledText.h"

#include <QColor>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

namespace hv {

// The values that describe what a dropdown shows and how it behaves. HourvaneDropdown derives from this, so
// they are spelled HourvaneDropdown::Item, HourvaneDropdown::RowConfig and so on.
struct HourvaneDropdownTypes {
    class ViewController;
    class GroupCell;
    class RowCell;

    // A symbol shown before a row's label, tinted with the colour (none: the text colour).
    struct LeadingImage {
        QString name;
        std::optional<QColor> color;
        // What the image tells a reader (a lock: "Locked"); nothing for one that only decorates.
        QString spokenAs = {};
    };

    // A row's text: plain, or with runs of their own fonts and colours. A row shows one line, so each text is
    // cut to what a line can show when the label is made (shownText).
    class RowConfigLabel {
    public:
        RowConfigLabel(const QString &string);
        RowConfigLabel(const StyledText &attributed);

        bool isAttributed() const { return std::holds_alternative<StyledText>(m_label); }
        const QString *string() const { return std::get_if<QString>(&m_label); }
        const StyledText *attributed() const { return std::get_if<StyledText>(&m_label); }
        // The characters, attributes dropped.
        QString plainText() const;

    private:
        std::variant<QString, StyledText> m_label;
    };

    // What a row shows; owners find their own record again by the concrete type (ValueRowConfig<T>).
    class RowConfig {
    public:
        virtual ~RowConfig() = default;
        virtual const std::optional<LeadingImage> &leadingImage() const = 0;
        virtual const RowConfigLabel &label() const = 0;
        // A disabled row is shown dimmed and cannot be chosen.
        virtual bool enabled() const = 0;
    };

    struct PlainRowConfig final : RowConfig {
        PlainRowConfig(std::optional<LeadingImage> leadingImage, RowConfigLabel label, bool enabled)
            : m_leadingImage(std::move(leadingImage)), m_label(std::move(label)), m_enabled(enabled) {}
        const std::optional<LeadingImage> &leadingImage() const override { return m_leadingImage; }
        const RowConfigLabel &label() const override { return m_label; }
        bool enabled() const override { return m_enabled; }

    private:
        std::optional<LeadingImage> m_leadingImage;
        RowConfigLabel m_label;
        bool m_enabled;
    };

    // A row that stands for a record; the record is never shown and comes back to the owner unchanged.
    template <typename Value> struct ValueRowConfig final : RowConfig {
        ValueRowConfig(Value value, std::optional<LeadingImage> leadingImage, RowConfigLabel label, bool enabled)
            : value(std::move(value)), m_leadingImage(std::move(leadingImage)), m_label(std::move(label)),
              m_enabled(enabled) {}
        const std::optional<LeadingImage> &leadingImage() const override { return m_leadingImage; }
        const RowConfigLabel &label() const override { return m_label; }
        bool enabled() const override { return m_enabled; }

        const Value value;

    private:
        std::optional<LeadingImage> m_leadingImage;
        RowConfigLabel m_label;
        bool m_enabled;
    };

    // One entry of the list: a group header (never chosen, never highlighted) or a row.
    class Item {
    public:
        static constexpr qreal groupHeight = 24;
        static constexpr qreal rowHeight = 22;

        static Item group(const QString &label);
        static Item row(std::shared_ptr<const RowConfig> config) { return Item(std::move(config)); }
        static Item row(const QString &label) {
            return row(std::make_shared<PlainRowConfig>(std::nullopt, label, true));
        }
        static Item row(const StyledText &attributedLabel) {
            return row(std::make_shared<PlainRowConfig>(std::nullopt, attributedLabel, true));
        }
        template <typename Value>
        static Item row(Value value, std::optional<LeadingImage> leadingImage, const QString &label, bool enabled) {
            return row(
                std::make_shared<ValueRowConfig<Value>>(std::move(value), std::move(leadingImage), label, enabled));
        }
        template <typename Value>
        static Item row(Value value, std::optional<LeadingImage> leadingImage, const StyledText &attributedLabel,
                        bool enabled) {
            return row(std::make_shared<ValueRowConfig<Value>>(std::move(value), std::move(leadingImage),
                                                               attributedLabel, enabled));
        }

        bool isGroup() const { return std::holds_alternative<QString>(m_entry); }
        qreal height() const { return isGroup() ? groupHeight : rowHeight; }
        // The header's text; empty for a row.
        QString groupLabel() const { return isGroup() ? std::get<QString>(m_entry) : QString(); }
        // The row's configuration; none for a group header.
        const std::shared_ptr<const RowConfig> &rowConfig() const;

    private:
        explicit Item(QString group) : m_entry(std::move(group)) {}
        explicit Item(std::shared_ptr<const RowConfig> config) : m_entry(std::move(config)) {}

        std::variant<QString, std::shared_ptr<const RowConfig>> m_entry;
    };

    // How a dropdown behaves; fixed when the dropdown is made.
    struct Config {
        // The owner's input takes typed text and keeps the keyboard while the list is open; off, the list takes
        // the keyboard.
        bool inputEnabled = true;
        // A text change, and Down while the list is closed, open the list.
        bool shouldOpenDropdownOnTextChange = false;
        // Rows keep a column for the checkmark of the owner's current choice.
        bool showSelection = false;
        // The first row is highlighted each time the list is shown; off, Return with the list closed confirms
        // a choice of none.
        bool selectOnAppear = false;
    };

    // A proposal to create an entity named after typed text; two proposals of the same text are the same one.
    struct AddProposal {
        QString text;
        std::function<void()> onSuccess;

        const QString &id() const { return text; }
    };
};

} // namespace hv
