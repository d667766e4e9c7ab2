#pragma once

#include <QPointer>
#include <QWidget>

class QPushButton;

namespace hv {

class DataProvider;

// The general tab of the developer console: buttons that bring about at once what otherwise depends on the
// service or on time: the screenshot-recording notice, an expired access token, the date behind the new-version
// banner and a fresh change-feed connection. They give no feedback here; the effects show elsewhere.
class DeveloperGeneralView : public QWidget {
    Q_OBJECT
public:
    // A signed access token of the service whose expiry lies in the past, so that the client renews it before
    // its next authorised request.
    static constexpr const char *expiredAccessToken =
        "eyJhbGciOiJSUzI1NiIsInR5cCI6IkpXVCJ9.eyJzdWIiOiJkZXZlbG9wZXItY29uc29sZSIsInR5cCI6IkFDQ0VTUyIsImlzcyI"
        "6ImhvdXJ2YW5lLWRldmVsb3Blci1jb25zb2xlIiwiYXVkIjoiZGVza3RvcC1tYWMiLCJpYXQiOjE1Nzc4MzMyMDAsImV4cCI6MTU"
        "3NzgzNjgwMCwibmJmIjoxNTc3ODMzMjAwLCJ0eXBlIjoiQUNDRVNTX1RPS0VOIiwic2NvcGUiOiJ3b3Jrc3BhY2UgdXNlciIsImp"
        "0aSI6ImV4cGlyZWQtdG9rZW4tZm9yLXRlc3RpbmctdGhlLXJlbmV3YWwtZXhwaXJlZC10b2tlbi1mb3ItdGVzdGluZy10aGUtcmV"
        "uZXdhbC1leHBpcmVkLXRva2VuLWZvci10ZXN0aW5nLXRoZS1yZW5ld2FsLWV4cGlyZWQtdG9rZW4tZm9yLXRlc3RpbmctdGhlLXJ"
        "lbmV3YWwtZXhwaXJlZC10b2tlbi1mb3ItdGVzdCJ9.Npegq6DqFqp1155rB0_fl7wZ6vKaLsdWa6e3B1HJfmryXws2fxjHMJkMBB"
        "MOxZKrads1rPuURuzdK7oe1a_SY-3D-WuuZ9u4cAf0zZMY_WR3hAQ4Yg-8o092Bl4yqcXeF67XNXcuxMZMDYjafOyETIwPi7GrP8"
        "Vo7YPbF-usuRSoBqpJkvSBUvmcbC_rYVp5zvWMj6QZCmZ4_9JhoDTuqz6QMlyw_9sUoA-UCKhqSjH8euVILrxyCaEJQkcqJAcUJX"
        "vh_ztsrtXHK7GrDx60mchdZzvNUToj8Lpn4BG7F7L4gJR5dTY8UbPnhG_oNia8JbOzXBk8_ZJFEPXqt7ka0w";
    // How far back the two banner buttons put the date, in seconds.
    static constexpr qint64 eighteenDays = 18 * 86'400;
    static constexpr qint64 thirtyEightDays = 38 * 86'400;

    explicit DeveloperGeneralView(DataProvider &provider, QWidget *parent = nullptr);

    // The buttons from top to bottom.
    QList<QPushButton *> buttons() const { return m_buttons; }

    void showNotification();
    void hideNotification();
    // Puts the expired token in place of the provider's access token, in memory only.
    void expireToken();
    void resetUpdateDate();
    void setUpdateDateBack(qint64 seconds);
    void reconnectWebSocket();

private:
    QPointer<DataProvider> m_provider;
    QList<QPushButton *> m_buttons;
};

} // namespace hv
