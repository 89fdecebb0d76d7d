#pragma once
// The one schema of the data server, as numbered migrations. Each engine runs the migrations above
// the version its database records, in order, each in one transaction. "@SERIAL@" stands for the
// engine's automatically numbered primary key.
#include <vector>

namespace gmserver {

struct Migration {
    int version;
    const char* sql;  // statements separated by ";"
};

const std::vector<Migration>& migrations();

}  // namespace gmserver
