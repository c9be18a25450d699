#pragma once
// What the chart strokes for one series: the line's points, run after run (the
// line breaks between runs, where records have no reading), the marker circles'
// centres and the selected record's point.

#include <QPoint>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

struct TrendStroke {
    std::vector<QPoint> points;        // unclipped
    std::vector<std::size_t> runEnds;  // run k is points[runEnds[k - 1] .. runEnds[k])
    // A run of a single reading is a dot when records without a reading are in
    // view: it was cut off by them. A chart showing one record draws no line.
    bool dots = false;
    std::vector<QPoint> markers;
    std::optional<QPoint> selected;

    std::span<const QPoint> Run(std::size_t k) const
    {
        const std::size_t begin = k == 0 ? 0 : runEnds[k - 1];
        return std::span<const QPoint>(points).subspan(begin, runEnds[k] - begin);
    }
};
