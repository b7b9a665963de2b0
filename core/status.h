#pragma once

#include <string>
#include <utility>
#include <variant>

namespace ee {

// Why an operation failed, where a caller acts on it rather than only showing the message.
enum class Cause {
    Other,
    Busy,        // another EeVault window or command holds the file's lock
    Changed,     // the file on disk is no longer the one that was read
    NotWritable, // the system refused to write there (permissions, a read-only file system)
    Unsupported, // the medium keeps no such thing (permissions on a FAT stick)
    Written,     // a failed write or sync could not be taken back: what was written may be there
};

// Outcome of an operation that can fail with a message meant for the user.
class Status {
public:
    Status() = default;
    static Status ok() { return {}; }
    static Status fail(std::string message) { return Status(std::move(message), {}); }
    // A failure whose cause can also be told without the message's subject: "Cannot write
    // FAMILY.BND: No space left on device (byte offset 98)" with the reason "No space left on
    // device", for a caller that names the subject its own way.
    static Status fail(std::string message, std::string reason)
    {
        return Status(std::move(message), std::move(reason));
    }

    // A failure with its cause.
    static Status fail(Cause cause, std::string message)
    {
        Status s(std::move(message), {});
        s.cause_ = cause;
        return s;
    }
    // A failure with its cause, and the cause also told without the message's subject.
    static Status fail(Cause cause, std::string message, std::string reason)
    {
        Status s(std::move(message), std::move(reason));
        s.cause_ = cause;
        return s;
    }
    // The same failure told with another message.
    Status reworded(std::string message) const
    {
        Status s(std::move(message), reason_);
        s.cause_ = cause_;
        return s;
    }

    bool is_ok() const { return !failed_; }
    Cause cause() const { return cause_; }
    explicit operator bool() const { return !failed_; }
    const std::string &message() const { return message_; }
    // The cause without the subject, or the whole message when none was given.
    const std::string &reason() const { return reason_.empty() ? message_ : reason_; }

private:
    Status(std::string message, std::string reason)
        : failed_(true), message_(std::move(message)), reason_(std::move(reason))
    {
    }
    bool failed_ = false;
    Cause cause_ = Cause::Other;
    std::string message_;
    std::string reason_;
};

// A value, or the message saying why there is none.
template <class T> class Result {
public:
    Result(T value) : v_(std::move(value)) {}
    Result(Status failure) : v_(std::move(failure)) {}

    bool is_ok() const { return v_.index() == 0; }
    explicit operator bool() const { return is_ok(); }
    T &value() { return std::get<0>(v_); }
    const T &value() const { return std::get<0>(v_); }
    T &operator*() { return value(); }
    T *operator->() { return &value(); }
    Status status() const { return is_ok() ? Status::ok() : std::get<1>(v_); }
    const std::string &message() const { return std::get<1>(v_).message(); }

private:
    std::variant<T, Status> v_;
};

} // namespace ee
