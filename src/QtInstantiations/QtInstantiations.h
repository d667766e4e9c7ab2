#pragma once

// The members of the standard and Qt templates that nearly every unit instantiates for the same types (lists, sets,
// hashes and maps of texts, optional texts, the text classes' own storage, QCoro's list of awaiting coroutines),
// declared here and instantiated once in QtInstantiations.cpp and QtAssociativeInstantiations.cpp. Without this each
// unit compiled and emitted its own copy of them, which the linker then threw away. The libraries' units include this
// header before anything else (the `-include` of the HvQtInstantiations target), so the declarations precede every
// use.
//
// HV_EXTERN_QT_LIST(T) and HV_QT_LIST_INSTANTIATION(T) do the same for a list of one of our records: the first
// after the record in its header, the second in the library's ListInstantiations.cpp, a unit compiled alone with
// HV_QT_LIST_INSTANTIATIONS defined, which turns the first off.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <coroutine>
#include <functional>
#include <map>
#include <optional>
#include <vector>

// A list of a type that Qt moves as a whole object (QGenericArrayOps).
#define HV_QT_LIST_TEMPLATES(prefix, T)                                                                                \
    prefix struct QArrayDataPointer<T>;                                                                                \
    prefix struct QtPrivate::QGenericArrayOps<T>;                                                                      \
    prefix class QList<T>;                                                                                             \
    prefix void QtPrivate::QGenericArrayOps<T>::emplace<const T &>(qsizetype, const T &);                              \
    prefix void QtPrivate::QGenericArrayOps<T>::emplace<T>(qsizetype, T &&);                                           \
    prefix T &QList<T>::emplaceBack<const T &>(const T &);                                                             \
    prefix T &QList<T>::emplaceBack<T>(T &&)

#ifdef HV_QT_LIST_INSTANTIATIONS
#define HV_EXTERN_QT_LIST(T) static_assert(true)
#else
#define HV_EXTERN_QT_LIST(T) HV_QT_LIST_TEMPLATES(extern template, T)
#endif
#define HV_QT_LIST_INSTANTIATION(T) HV_QT_LIST_TEMPLATES(template, T)

// The same for a type that Qt relocates with memmove (Q_RELOCATABLE_TYPE, QMovableArrayOps).
#define HV_QT_RELOCATABLE_LIST_TEMPLATES(prefix, T)                                                                    \
    prefix struct QArrayDataPointer<T>;                                                                                \
    prefix struct QtPrivate::QGenericArrayOps<T>;                                                                      \
    prefix struct QtPrivate::QMovableArrayOps<T>;                                                                      \
    prefix class QList<T>;                                                                                             \
    prefix void QtPrivate::QMovableArrayOps<T>::emplace<const T &>(qsizetype, const T &);                              \
    prefix void QtPrivate::QMovableArrayOps<T>::emplace<T>(qsizetype, T &&);                                           \
    prefix T &QList<T>::emplaceBack<const T &>(const T &);                                                             \
    prefix T &QList<T>::emplaceBack<T>(T &&)

// The same for a type that Qt copies as plain bytes (QPodArrayOps).
#define HV_QT_POD_LIST_TEMPLATES(prefix, T)                                                                            \
    prefix struct QArrayDataPointer<T>;                                                                                \
    prefix struct QtPrivate::QPodArrayOps<T>;                                                                          \
    prefix class QList<T>;                                                                                             \
    prefix void QtPrivate::QPodArrayOps<T>::emplace<const T &>(qsizetype, const T &);                                  \
    prefix T &QList<T>::emplaceBack<const T &>(const T &)

#define HV_QT_HASH_TEMPLATES(prefix, Key, Value)                                                                       \
    prefix struct QHashPrivate::Span<QHashPrivate::Node<Key, Value>>;                                                  \
    prefix struct QHashPrivate::Data<QHashPrivate::Node<Key, Value>>

// The storage beneath std::optional and the tree beneath std::map (and so QMap) are classes of their own in GCC's
// standard library.
#ifdef __GLIBCXX__
#define HV_STD_OPTIONAL(prefix, T)                                                                                     \
    prefix class std::optional<T>;                                                                                     \
    prefix struct std::_Optional_base<T, false, false>;                                                                \
    prefix struct std::_Optional_payload_base<T>;                                                                      \
    prefix struct std::_Optional_payload<T, true, false, false>;                                                       \
    prefix struct std::_Optional_payload<T, false, false, false>
#define HV_STD_MAP_TREE(prefix, Key, Value)                                                                            \
    prefix class std::_Rb_tree<Key, std::pair<const Key, Value>, std::_Select1st<std::pair<const Key, Value>>,         \
                               std::less<Key>>
#else
#define HV_STD_OPTIONAL(prefix, T) prefix class std::optional<T>
#define HV_STD_MAP_TREE(prefix, Key, Value) static_assert(true)
#endif

#define HV_QT_LIST_CONTAINER_TEMPLATES(prefix)                                                                         \
    prefix struct QArrayDataPointer<char16_t>;                                                                         \
    prefix struct QArrayDataPointer<char>;                                                                             \
    prefix struct QtPrivate::QPodArrayOps<char16_t>;                                                                   \
    prefix struct QtPrivate::QPodArrayOps<char>;                                                                       \
    HV_QT_RELOCATABLE_LIST_TEMPLATES(prefix, QString);                                                                 \
    HV_QT_RELOCATABLE_LIST_TEMPLATES(prefix, QByteArray);                                                              \
    HV_QT_RELOCATABLE_LIST_TEMPLATES(prefix, QVariant);                                                                \
    HV_QT_POD_LIST_TEMPLATES(prefix, int);                                                                             \
    HV_STD_OPTIONAL(prefix, QString);                                                                                  \
    prefix class std::vector<std::coroutine_handle<>>;                                                                 \
    prefix class std::function<void()>

#define HV_QT_ASSOCIATIVE_TEMPLATES(prefix)                                                                            \
    prefix class QHash<QString, QString>;                                                                              \
    HV_QT_HASH_TEMPLATES(prefix, QString, QString);                                                                    \
    HV_QT_HASH_TEMPLATES(prefix, QString, QHashDummyValue);                                                            \
    prefix class QSet<QString>;                                                                                        \
    prefix class QMap<QString, QString>;                                                                               \
    prefix class QMapData<std::map<QString, QString>>;                                                                 \
    prefix class std::map<QString, QString>;                                                                           \
    HV_STD_MAP_TREE(prefix, QString, QString);                                                                         \
    prefix class QMap<QString, QVariant>;                                                                              \
    prefix class QMapData<std::map<QString, QVariant>>;                                                                \
    prefix class std::map<QString, QVariant>;                                                                          \
    HV_STD_MAP_TREE(prefix, QString, QVariant)

HV_QT_LIST_CONTAINER_TEMPLATES(extern template);
HV_QT_ASSOCIATIVE_TEMPLATES(extern template);
