#pragma once
// An event that several owners hook at once (the application's message hook and deactivation):
// each owner keeps the subscription it was given, and the hook ends with it. The newest hook runs
// first, as a handler chained in front of the previous one would. The event outlives its
// subscriptions (the application's events live as long as the process).
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

template <typename... Args>
class TMulticastEvent {
public:
    using Handler = std::function<void(Args...)>;

    class Subscription {
    public:
        Subscription() = default;
        ~Subscription() { Reset(); }
        Subscription(Subscription&& other) noexcept
            : m_event(std::exchange(other.m_event, nullptr)), m_entry(std::move(other.m_entry)) {}
        Subscription& operator=(Subscription&& other) noexcept {
            if (this != &other) {
                Reset();
                m_event = std::exchange(other.m_event, nullptr);
                m_entry = std::move(other.m_entry);
            }
            return *this;
        }
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;

        void Reset() {
            if (m_event != nullptr) m_event->Remove(m_entry);
            m_event = nullptr;
            m_entry.reset();
        }

    private:
        friend class TMulticastEvent;
        Subscription(TMulticastEvent* event, std::shared_ptr<Handler> entry) : m_event(event), m_entry(std::move(entry)) {}
        TMulticastEvent* m_event = nullptr;
        std::shared_ptr<Handler> m_entry;
    };

    TMulticastEvent() = default;
    TMulticastEvent(const TMulticastEvent&) = delete;
    TMulticastEvent& operator=(const TMulticastEvent&) = delete;

    [[nodiscard]] Subscription Add(Handler handler) {
        auto entry = std::make_shared<Handler>(std::move(handler));
        m_entries.push_back(entry);
        return Subscription(this, std::move(entry));
    }

    bool Empty() const { return m_entries.empty(); }

    // A hook removed by an earlier one during the same call is skipped.
    void operator()(Args... args) const {
        const std::vector<std::shared_ptr<Handler>> snapshot = m_entries;
        for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
            if (*it && **it && IsHooked(*it)) (**it)(args...);
        }
    }

private:
    void Remove(const std::shared_ptr<Handler>& entry) { std::erase(m_entries, entry); }
    bool IsHooked(const std::shared_ptr<Handler>& entry) const {
        return std::find(m_entries.begin(), m_entries.end(), entry) != m_entries.end();
    }

    std::vector<std::shared_ptr<Handler>> m_entries;
};
