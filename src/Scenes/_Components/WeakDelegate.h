#pragma once

#include <QObject>
#include <QPointer>

namespace hv {

// A delegate held weakly, the way controls hold their owners: the implementer must be a QObject, and once it
// is destroyed get() gives nothing, so a control that outlives its delegate simply stops reporting.
template <typename Interface> class WeakDelegate {
public:
    void set(Interface *implementer) {
        m_interface = implementer;
        m_object = dynamic_cast<QObject *>(implementer);
        Q_ASSERT_X(!implementer || m_object, "WeakDelegate", "a delegate must be a QObject");
    }
    Interface *get() const { return m_object ? m_interface : nullptr; }

private:
    QPointer<QObject> m_object;
    Interface *m_interface = nullptr;
};

} // namespace hv
