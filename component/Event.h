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
            : event_(std::exchange(other.event_, nullptr)), entry_(std::move(other.entry_)) {}
        Subscription& operator=(Subscription&& other) noexcept {
            if (this != &other) {
                Reset();
                event_ = std::exchange(other.event_, nullptr);
                entry_ = std::move(other.entry_);
            }
            return *this;
        }
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;

        void Reset() {
            if (event_ != nullptr) event_->Remove(entry_);
            event_ = nullptr;
            entry_.reset();
        }

    private:
        friend class TMulticastEvent;
        Subscription(TMulticastEvent* event, std::shared_ptr<Handler> entry) : event_(event), entry_(std::move(entry)) {}
        TMulticastEvent* event_ = nullptr;
        std::shared_ptr<Handler> entry_;
    };

    TMulticastEvent() = default;
    TMulticastEvent(const TMulticastEvent&) = delete;
    TMulticastEvent& operator=(const TMulticastEvent&) = delete;

    [[nodiscard]] Subscription Add(Handler handler) {
        auto entry = std::make_shared<Handler>(std::move(handler));
        entries_.push_back(entry);
        return Subscription(this, std::move(entry));
    }

    bool Empty() const { return entries_.empty(); }

    // A hook removed by an earlier one during the same call is skipped.
    void operator()(Args... args) const {
        const std::vector<std::shared_ptr<Handler>> snapshot = entries_;
        for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
            if (*it && **it && IsHooked(*it)) (**it)(args...);
        }
    }

private:
    void Remove(const std::shared_ptr<Handler>& entry) { std::erase(entries_, entry); }
    bool IsHooked(const std::shared_ptr<Handler>& entry) const {
        return std::find(entries_.begin(), entries_.end(), entry) != entries_.end();
    }

    std::vector<std::shared_ptr<Handler>> entries_;
};
