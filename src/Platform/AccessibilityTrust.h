#pragma once

namespace hv {

// Whether the application may read which application and window are in front and their titles. X11 lets
// every client read them; Wayland compositors let no client read another's windows, and nothing there can
// grant it, so there is no request to show.
class AccessibilityTrust {
public:
    virtual ~AccessibilityTrust() = default;

    // `prompt` asks the user to grant the access where the session can ask.
    virtual bool isTrusted(bool prompt) = 0;

    // The process's answer, for the session it runs in. A test may install its own and must uninstall it
    // (nullptr) before it dies.
    static AccessibilityTrust &instance();
    static void setInstance(AccessibilityTrust *trust);
};

// Granted in an X11 session, in no other.
class SessionAccessibilityTrust final : public AccessibilityTrust {
public:
    bool isTrusted(bool prompt) override;
};

// An answer that tests set by hand; it counts the requests to prompt.
class ManualAccessibilityTrust final : public AccessibilityTrust {
public:
    explicit ManualAccessibilityTrust(bool trusted = true) : m_trusted(trusted) {}
    void setTrusted(bool trusted) { m_trusted = trusted; }
    int prompts() const { return m_prompts; }

    bool isTrusted(bool prompt) override {
        m_prompts += prompt ? 1 : 0;
        return m_trusted;
    }

private:
    bool m_trusted;
    int m_prompts = 0;
};

} // namespace hv
