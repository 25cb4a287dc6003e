// The run-time errors the engine raises on misuse: a dead handle dereferenced, an index out of range.
// Each keeps the stack where it was raised, so the guard can log where the fault happened.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class EngineError {
public:
    const std::string& RaisedAt() const { return stack_; }

protected:
    EngineError();

private:
    std::string stack_;
};

class MissingReferenceError : public std::runtime_error, public EngineError {
public:
    explicit MissingReferenceError(const std::string& what) : std::runtime_error("MissingReferenceException: " + what) {}
};

class OutOfRangeError : public std::out_of_range, public EngineError {
public:
    explicit OutOfRangeError(const std::string& what) : std::out_of_range("ArgumentOutOfRangeException: " + what) {}
};

}  // namespace engine
