#pragma once

#include <stdexcept>

// Thrown by a long background operation that stopped because its cancellation test answered true, when
// the operation's contract is to change nothing rather than return a partial result.
class CancellationError : public std::runtime_error {
public:
    CancellationError()
        : std::runtime_error("cancelled")
    {
    }
};
