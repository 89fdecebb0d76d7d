#pragma once
// One fuzzing input run through the data server: the form reading and field rules on their own,
// then the whole request on a scratch SQLite database, without sockets.
//
// Input layout: byte 0 picks the path, byte 1 holds flags (bit 0: a wrong "hash", bit 1: the
// device is the third part of the input rather than the harness's own city), then the query, the
// body and the device separated by NUL bytes. "@" in the query or the body stands for the
// device, so that mutations keep reaching the handlers past the ownership checks.
#include <cstddef>
#include <cstdint>
#include <string>

namespace gmserver::fuzz {

struct Outcome {
    int status = 0;
    std::string path;
    std::string fault;  // "" when the answer is sound
};

Outcome runRequest(const std::uint8_t* data, std::size_t size);

}  // namespace gmserver::fuzz
