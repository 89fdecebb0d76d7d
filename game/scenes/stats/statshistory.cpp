/*
 * Turns a history series stored newest first into clamped daily values, oldest first, with a
 * midpoint between neighbours.
 */
#include "scenes/stats/statshistory.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace gridmere {

std::vector<double> dailyChartValues(const nlohmann::json& series, double maxValue) {
    std::vector<double> days(statsHistoryDays, 0.0);
    for (int i = 1; i <= statsHistoryDays; ++i) {
        // Slot 1 reads index 59 and slot 60 index 0, so a short series leaves its oldest slots at
        // 0.
        const std::size_t entry = static_cast<std::size_t>(statsHistoryDays - i);  // 61 - i, from 0
        double v = 0;
        if (series.is_array() && entry < series.size() && series[entry].is_number())
            v = series[entry].get<double>();
        days[static_cast<std::size_t>(i - 1)] = std::clamp(v, 0.0, maxValue);
    }
    std::vector<double> values;
    values.reserve(2 * statsHistoryDays - 1);
    for (std::size_t i = 0; i < days.size(); ++i) {
        // Days 4 and 10 give 4, 7, 10.
        if (i > 0) values.push_back((days[i - 1] + days[i]) / 2);
        values.push_back(days[i]);
    }
    return values;
}

}  // namespace gridmere
