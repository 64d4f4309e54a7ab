"""The form as the tests see it: the screen it is shown on, its windows' names, and the places of
its controls in logical pixels."""

from dataclasses import dataclass

SCREEN_WIDTH, SCREEN_HEIGHT = 1280, 1024  # a session's screen unless the test asks otherwise
CAPTION = "Fokarium - 注意力训练 v1.0"
WINDOW_NAME = "注意力训练"
QUESTION_NAME = "友情提醒："
OUTER_WIDTH, OUTER_HEIGHT = 582, 640  # the main window, frame included


@dataclass(frozen=True)
class Rect:
    left: int
    top: int
    width: int
    height: int

    @property
    def box(self):
        """The PIL crop box."""
        return (self.left, self.top, self.left + self.width, self.top + self.height)

    @property
    def centre(self):
        return (self.left + self.width // 2, self.top + self.height // 2)

    def moved(self, dx, dy):
        return Rect(self.left + dx, self.top + dy, self.width, self.height)

    def inset(self, margin):
        return Rect(self.left + margin, self.top + margin, self.width - 2 * margin,
                    self.height - 2 * margin)

    def scaled(self, factor):
        """In device pixels at a scale factor, to the nearest whole pixel."""
        return Rect(round(self.left * factor), round(self.top * factor),
                    round(self.width * factor), round(self.height * factor))


# The form's places, in the coordinates of 分组框1 and of the cover that covers it, in logical
# pixels. 分组框1 lies at (1, 0) in the window's client area.
GROUP_BOX_ORIGIN = (1, 0)
COVER = Rect(0, 0, 573, 616)
COUNTDOWN = Rect(512, 16, 40, 40)
PREFACE = Rect(81, 172, 410, 272)
LOGO = Rect(398, 432, 137, 136)  # the picture, 137 x 136 at left 1 in its 139 x 136 box
ENTER_PICTURE = Rect(246, 482, 80, 80)
LOGO_CLEAR_OF_SIGNATURE = Rect(480, 436, 52, 110)  # a part of the logo that nothing else covers
SIGNATURE = Rect(330, 556, 200, 48)  # the text "By: Varnholt", clear of the enter picture
BASE_LABEL_POINT = (150, 500)  # inside 底板, where no other control lies above it
COVER_BLANK_POINT = (40, 300)  # the cover's own background, outside every control
PREFACE_POINT = (286, 300)  # the preface label 透明标签2
AGREEMENT = Rect(16, 561, 208, 42)
AGREEMENT_INDICATOR = Rect(17, 576, 12, 12)  # the tick's square at the box's left end
BATCH_BUTTON = Rect(247, 566, 78, 36)
SIZE_SELECTOR = Rect(456, 568, 82, 29)
SIZE_SELECTOR_TEXT = Rect(459, 571, 50, 23)  # the closed field's text, left of the arrow
SIZE_ITEMS = ("3x3", "4x4", "5x5", "6x6")
GRID_ORIGIN, GRID_EXTENT = 15, 540
GRID = Rect(GRID_ORIGIN, GRID_ORIGIN, GRID_EXTENT, GRID_EXTENT)
HIGHLIGHT = (128, 160, 128)  # the text colour of the centre cell, or of the centre four
# The four sizes, as the grid is n x n: the cells the highlight marks (counted from 1, row by row)
# and the character height of the cells' bold font, in pixels.
HIGHLIGHTED = {3: {5}, 4: {6, 7, 10, 11}, 5: {13}, 6: {15, 16, 21, 22}}
FONT_PIXELS = {3: 160, 4: 107, 5: 80, 6: 60}
CELL_EDGE = 5  # stays clear of a cell's 2 px sunken edge

# The first batch of the 3 x 3 grid: every run draws from the same generator state.
FIRST_3X3 = ["6", "9", "8", "5", "2", "4", "1", "3", "7"]


def cell_rect(size, k):
    """Cell k (counted from 1, row by row) of the size x size grid."""
    step = GRID_EXTENT // size
    row, column = divmod(k - 1, size)
    return Rect(GRID_ORIGIN + column * step, GRID_ORIGIN + row * step, step, step)


FORM_EXTENT = (1 + COVER.width, COVER.height)  # the client area that the form fills
