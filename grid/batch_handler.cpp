#include "grid/batch_handler.h"

#include "grid/number_generator.h"
#include "operations/operations.h"
#include "ui/form/properties.h"
#include "ui/form_data/number_grid.h"

#include <algorithm>
#include <vector>

namespace grid {

using namespace ui;

void fillBatch() {
    std::vector<std::int32_t> batch;
    const auto size = gridSizeFor(readProperty(组合框1, Property::CurrentItem).integer());
    if (!size) {
        return;
    }
    const int count = size->n * size->n;
    // A value already in the batch is not replaced by one that is missing: the generator draws
    // again until it gives a new one. Every draw, the repeats too, moves the generator on, and the
    // generator starts from the same state in every run: so the same presses at the same sizes
    // give the same batches, in the sequence the grid tests check. Another way of filling (a
    // shuffle, a draw from the values left) would give other batches.
    do {
        const std::int32_t v = programGenerator().draw(1, count);
        if (std::count(batch.begin(), batch.end(), v) == 0) { // compares with every entry
            batch.push_back(v);
        }
    } while (static_cast<int>(batch.size()) < count);
    for (int k = 1; k <= count; ++k) {
        writeProperty(cell(k), Property::Text,
                      operations::toText(batch[static_cast<std::size_t>(k - 1)]));
    }
}

} // namespace grid
