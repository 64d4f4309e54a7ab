/*
 * Names grid cells for screen readers by their row and column, and names them again whenever a
 * cell moves or resizes. The grid size is found by matching the cell's width against each known
 * grid size's cell size; an unmatched width or a number past the grid falls back to a name by
 * number.
 */
#include "ui/accessibility/cell_names.h"

#include "ui/form_data/number_grid.h"
#include "ui/texts/gbk_text.h"
#include "ui/texts/program_texts.h"

#include <QEvent>
#include <QWidget>

namespace ui {
namespace {

void applyName(QWidget& cell, int k) {
    const QString name = cellAccessibleName(k, gridSizeForCellWidth(cell.width()));
    if (cell.accessibleName() != name) {
        cell.setAccessibleName(name); // tells the accessibility tree of the change itself
    }
}

class CellNamer : public QObject {
    Q_OBJECT

public:
    CellNamer(QWidget& cell, int k) : QObject(&cell), k_(k) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
            applyName(*static_cast<QWidget*>(watched), k_);
        }
        // Returning false lets the cell handle its own move or resize as usual.
        return false;
    }

private:
    int k_;
};

} // namespace

std::optional<int> gridSizeForCellWidth(int width) {
    for (int sizeIndex = 0; const auto size = gridSizeFor(sizeIndex); ++sizeIndex) {
        if (size->cellSize == width) {
            return size->n;
        }
    }
    return std::nullopt;
}

QString cellAccessibleName(int k, std::optional<int> gridSize) {
    if (!gridSize || k > *gridSize * *gridSize) {
        return fromGbk(texts::accessible::cellByNumber).arg(k);
    }
    const int n = *gridSize;
    // Rows and columns count from 1: with n = 3, cell 5 is row 2, column 2, and cell 7 is row 3,
    // column 1.
    return fromGbk(texts::accessible::cellByPlace).arg((k - 1) / n + 1).arg((k - 1) % n + 1);
}

void nameCellByItsPlace(QWidget& cell, int k) {
    applyName(cell, k);
    cell.installEventFilter(new CellNamer(cell, k));
}

} // namespace ui

#include "cell_names.moc"
