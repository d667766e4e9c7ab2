#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace hv::Constants {

// The work capacity of a user's default settings: 7 hours, in seconds.
inline constexpr qint64 defaultWorkCapacity = 25200;

// The bundle identifier of the login-item helper program.
QString helperBundleIdentifier();

// The address that the suspended-account alert asks the user to write to: a deployment setting, never part of
// the source. The environment variable HOURVANE_SUPPORT_EMAIL, else the build's HV_SUPPORT_EMAIL; empty when
// neither gives one.
QString supportEmail();

// The private key that signs time-entry creations and screenshot uploads: an RSA key in its PKCS#1 DER form,
// as one line of standard Base64 text. It is a deployment setting, never part of the source: the text of the
// environment variable HOURVANE_REQUEST_SIGNING_KEY, else the contents of the file that
// HOURVANE_REQUEST_SIGNING_KEY_FILE names. Read once, on first use; nothing when neither gives Base64 text.
std::optional<QString> requestSigningKey();
// Replaces the key that requestSigningKey() gives until resetRequestSigningKey(), so tests sign with a pair of
// their own; nothing is read from the environment while a replacement is set.
void setRequestSigningKey(std::optional<QString> key);
void resetRequestSigningKey();
// The same reading, made anew at each call and not kept; each call logs why it found no key.
std::optional<QString> readRequestSigningKey();

namespace Autotracker {
// How far back the automatic tracker reaches: 45 days, in seconds.
inline constexpr double historyInterval = 3888000;
// How long a recorded day stays available: 46 days, in seconds.
inline constexpr double availabilityInterval = 3974400;
} // namespace Autotracker

} // namespace hv::Constants
