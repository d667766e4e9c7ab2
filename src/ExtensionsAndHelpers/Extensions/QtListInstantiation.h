#pragma once

// HV_EXTERN_QT_LIST(T) declares, after a record that most units copy and grow lists of, that the members of its list
// are compiled elsewhere; HV_QT_LIST_INSTANTIATION(T) compiles them, in the library's ListInstantiations.cpp. That
// unit is compiled alone with HV_QT_LIST_INSTANTIATIONS defined, which turns the declarations off: GCC leaves a
// constexpr member (the list's empty constructor) out of an instantiation that follows uses of the declared one.

#include <QList>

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
