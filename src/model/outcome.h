// What the seams to the machine give back when they can fail: an Outcome (done,
// or why not) or a Result<T> (a value, or why not). The reason is in words,
// for a notice to the player ("Is a directory", "the disk is full").
#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace trudgemere {

// Why something could not be done. Given to an Outcome or a Result to make
// it a failure: `return Failure{"not a regular file"};`.
struct Failure {
    std::string reason;
};

// Done, or the reason it could not be done.
class [[nodiscard]] Outcome {
  public:
    // Done.
    Outcome() = default;
    Outcome(Failure failure) : failed_(true), reason_(std::move(failure.reason)) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    // Why not; empty when done.
    const std::string& reason() const { return reason_; }

  private:
    bool failed_ = false;
    std::string reason_;
};

// A value, or the reason there is none.
template <class T>
class [[nodiscard]] Result {
  public:
    // A value, from anything a T is made from (so a Result<std::optional<U>>
    // is given std::nullopt or a U as they are).
    template <class U = T>
    requires(std::is_constructible_v<T, U&&> && !std::is_same_v<std::remove_cvref_t<U>, Result> &&
             !std::is_same_v<std::remove_cvref_t<U>, Failure>) Result(U&& value)
        : value_(std::in_place, std::forward<U>(value)) {}
    Result(Failure failure) : reason_(std::move(failure.reason)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    // The value; only when ok().
    T& value() & { return *value_; }
    const T& value() const& { return *value_; }
    T&& value() && { return std::move(*value_); }
    T& operator*() & { return *value_; }
    const T& operator*() const& { return *value_; }
    T&& operator*() && { return std::move(*value_); }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }

    // Why there is no value; empty when there is one.
    const std::string& reason() const { return reason_; }

  private:
    std::optional<T> value_;
    std::string reason_;
};

}  // namespace trudgemere
