#pragma once

#include <QList>
#include <QScrollArea>
#include <QString>

#include <functional>

class QAbstractButton;
class QHBoxLayout;

namespace hv {

// Chosen items (tags, custom-field values) as small capsules in one row that scrolls sideways. Each pill shows
// its label as given and, unless the row is disabled, a remove symbol that calls the owner's action with its
// item; the owner decides what that does (typically it takes the item out and sets the row's items again).
class PillScrollView : public QScrollArea {
    Q_OBJECT
public:
    // The row of a list of items of any kind, in their order.
    // itemLabel gives the text of an item; action is called with the item whose remove symbol was pressed.
    template <typename Item, typename LabelOf, typename Action>
    PillScrollView(QList<Item> items, bool disabled, LabelOf itemLabel, Action action, QWidget *parent = nullptr)
        : PillScrollView(parent) {
        setItems(std::move(items), disabled, std::move(itemLabel), std::move(action));
    }

    template <typename Item, typename LabelOf, typename Action>
    void setItems(QList<Item> items, bool disabled, LabelOf itemLabel, Action action) {
        QStringList labels;
        for (const Item &item : items) {
            labels << itemLabel(item);
        }
        rebuild(labels, disabled, [items = std::move(items), action = std::move(action)](qsizetype index) mutable {
            if (index < items.size()) {
                action(items[index]);
            }
        });
    }

    // The remove buttons of the pills, in order; none while the row is disabled.
    QList<QAbstractButton *> removeButtons() const;
    qsizetype pillCount() const;

private:
    explicit PillScrollView(QWidget *parent);
    void rebuild(const QStringList &labels, bool disabled, std::function<void(qsizetype)> remove);

    QWidget *m_row;
    QHBoxLayout *m_layout;
};

} // namespace hv
