"""The screen read back as a person sees it: pixels and their colours, text read with tesseract,
ink weight, a blinking caret, focus frames, the pointer's image, and what the form shows."""

import collections
import functools
import io
import subprocess
import time
from concurrent.futures import ThreadPoolExecutor

from PIL import Image, ImageChops, ImageDraw, ImageFont

from .form import (AGREEMENT_INDICATOR, CELL_EDGE, COUNTDOWN, LOGO_CLEAR_OF_SIGNATURE, SIGNATURE,
                   SIZE_SELECTOR_TEXT, cell_rect)
from .launchers import current_launcher
from .processes import SCREEN_TIMEOUT
from .program import cover_point


# Pixels -------------------------------------------------------------------------------------------


def luminance(pixel):
    red, green, blue = pixel
    return (299 * red + 587 * green + 114 * blue) // 1000


def count_pixels(image, predicate):
    return sum(1 for pixel in image.getdata() if predicate(pixel))


def is_red(pixel):
    red, green, blue = pixel
    return red >= 200 and green <= 90 and blue <= 90


def is_white(pixel):
    return pixel == (255, 255, 255)


def is_ink(pixel):
    """Text pixels of a cell; the highlight colour (128, 160, 128) of the centre counts too."""
    return luminance(pixel) < 200


def is_dark(pixel):
    return luminance(pixel) < 100


def has_ink(image, keep=is_ink, at_least=20):
    return count_pixels(image, keep) >= at_least


def small_text(linux_keep):
    """The predicate that keeps the pixels of a small text: linux_keep where 12 px text is drawn
    black, every pixel of ink where it is drawn grey (under Wine)."""
    return lambda pixel: is_ink(pixel) if current_launcher().grey_small_text else linux_keep(pixel)


def caption_ink(pixel):
    """The pixels of a 12 px caption."""
    return small_text(is_dark)(pixel)


# Reading text with tesseract ----------------------------------------------------------------------

DIGITS = "0123456789"
# tesseract's line mode misses some serif digits at one scale that it reads at another, so each
# crop is read at two glyph heights, and at a third when those two disagree.
GLYPH_HEIGHTS = (20, 16, 24)


def _tesseract_line(page, whitelist):
    png = io.BytesIO()
    page.save(png, format="PNG")
    result = subprocess.run(["tesseract", "stdin", "stdout", "--psm", "7", "-c",
                             f"tessedit_char_whitelist={whitelist}"],
                            input=png.getvalue(), capture_output=True, timeout=60, check=True)
    return result.stdout.decode().strip()


def _page(glyphs, height):
    """The ink scaled to the glyph height, on white with a margin."""
    scaled = glyphs.resize((max(1, round(glyphs.width * height / glyphs.height)), height),
                           Image.LANCZOS)
    margin = 16
    page = Image.new("L", (scaled.width + 2 * margin, scaled.height + 2 * margin), 255)
    page.paste(scaled, (margin, margin))
    return page


def read_text(image, keep=is_ink, whitelist=DIGITS):
    """One line of text in a crop; "" when the crop holds no ink.

    The crop is thresholded by keep (ink black, the rest white) and cut to its ink, then read.
    """
    mask = Image.new("L", image.size, 255)
    mask.putdata([0 if keep(pixel) else 255 for pixel in image.getdata()])
    ink = Image.eval(mask, lambda value: 255 - value).getbbox()
    if ink is None:
        return ""
    glyphs = mask.crop(ink)
    reads = [_tesseract_line(_page(glyphs, height), whitelist) for height in GLYPH_HEIGHTS[:2]]
    if reads[0] != reads[1]:
        reads.append(_tesseract_line(_page(glyphs, GLYPH_HEIGHTS[2]), whitelist))
    text, votes = collections.Counter(reads).most_common(1)[0]
    return text if votes >= 2 else reads[0]


def read_grid(program, size, screen=None):
    """The texts of the cells of the size x size grid, row by row, from one screenshot."""
    screen = screen if screen is not None else program.session.screenshot()
    crops = [program.capture(cell_rect(size, k).inset(CELL_EDGE), screen)
             for k in range(1, size * size + 1)]
    with ThreadPoolExecutor(max_workers=2) as pool:
        return list(pool.map(read_text, crops))


def cells_inked(program, size, screen=None):
    """For each cell of the grid: whether it shows any text."""
    screen = screen if screen is not None else program.session.screenshot()
    return [has_ink(program.capture(cell_rect(size, k).inset(CELL_EDGE), screen))
            for k in range(1, size * size + 1)]


# More ink than a cell's caret leaves (1 px wide, as tall as the text line: at most 80 px in a
# place of the 6 x 6 grid), less than a digit of the 6 x 6 grid's 60 px bold text.
MORE_THAN_A_CARET = 200


def grid_ink(program, screen=None):
    """For each place of the 6 x 6 grid, row by row: whether it holds more ink than a caret.
    Whatever the grid's size, the pattern follows its numbers, and a blinking caret (or its
    phase) does not change it: a look at the grid's state without reading its texts."""
    screen = screen if screen is not None else program.session.screenshot()
    return [has_ink(program.capture(cell_rect(6, k).inset(CELL_EDGE), screen),
                    at_least=MORE_THAN_A_CARET) for k in range(1, 37)]


def text_colours(program, size, screen=None):
    """For each cell of the grid: the colour of most of its text pixels, None when empty."""
    screen = screen if screen is not None else program.session.screenshot()
    colours = []
    for k in range(1, size * size + 1):
        ink = [pixel for pixel in program.capture(cell_rect(size, k).inset(CELL_EDGE),
                                               screen).getdata() if is_ink(pixel)]
        colours.append(collections.Counter(ink).most_common(1)[0][0] if ink else None)
    return colours


def countdown_value(program, screen=None):
    """The number that the red countdown shows, or None when there is none."""
    text = read_text(program.capture(COUNTDOWN, screen), keep=is_red)
    return int(text) if text else None


def cover_shown(program, screen=None):
    """Whether the cover is up: its red countdown is on screen."""
    return has_ink(program.capture(COUNTDOWN, screen), keep=is_red)


def agreement_ticked(program, screen=None):
    return has_ink(program.capture(AGREEMENT_INDICATOR, screen), keep=is_dark, at_least=8)


def size_shown(program, screen=None):
    """The text of the closed size selector, such as "3x3"."""
    crop = program.capture(SIZE_SELECTOR_TEXT, screen)
    return read_text(crop, keep=lambda pixel: luminance(pixel) < 160, whitelist=DIGITS + "x")


def button_centres(image):
    """Centres of the push buttons along the bottom of a dialog's client image, left to right.

    The buttons' frames make the lowest band of rows that differ from the dialog's ground; the
    band's top row is made of the frames' top edges, one run of drawn pixels per button.
    """
    width, height = image.size
    pixels = image.load()

    def drawn(x, y):
        return is_ink(pixels[x, y])

    rows = [y for y in range(height) if any(drawn(x, y) for x in range(width))]
    if not rows:
        return []
    bottom = top = rows[-1]
    while top - 1 in rows:
        top -= 1
    runs = []
    for x in (x for x in range(width) if drawn(x, top)):
        if runs and x - runs[-1][1] <= 2:
            runs[-1][1] = x
        else:
            runs.append([x, x])
    return [((first + last) // 2, (top + bottom) // 2) for first, last in runs
            if last - first >= 20]


# Ink weight, the caret and focus ------------------------------------------------------------------

# The face the program draws every text in (AR PL UMing CN is face 0 of the collection).
FONT_FILE, FONT_INDEX = "/usr/share/fonts/truetype/arphic/uming.ttc", 0


def ink_mass(image):
    """How much ink an image holds: the sum of every pixel's darkness."""
    return sum(255 - luminance(pixel) for pixel in image.convert("RGB").getdata())


def normal_weight_text(text, pixel_size):
    """The text in black on white, drawn at normal weight in the program's face and size."""
    font = ImageFont.truetype(FONT_FILE, pixel_size, index=FONT_INDEX)
    left, top, right, bottom = font.getbbox(text)
    image = Image.new("RGB", (right - left + 8, bottom - top + 8), "white")
    ImageDraw.Draw(image).text((4 - left, 4 - top), text, font=font, fill="black")
    return image


def is_focus_blue(pixel):
    """The highlight colour that a focus frame or a selection is drawn in (a clear blue)."""
    red, green, blue = pixel
    return blue >= 150 and blue - red >= 80


def focus_blue_pixels(image):
    return count_pixels(image, is_focus_blue)


def thin_tall_strip(box, min_height):
    """Whether a bounding box is a caret's: at most 3 px wide and at least min_height high."""
    return box is not None and box[2] - box[0] <= 3 and box[3] - box[1] >= min_height


def blinking_caret(program, rect, min_height=40, timeout=SCREEN_TIMEOUT):
    """Watches a rectangle until two screenshots differ by a caret-like strip only.

    Returns the strip's left edge in the rectangle (the caret appears and disappears there), or
    None when no such blinking was seen within the timeout.
    """
    first = program.capture(rect)
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        box = ImageChops.difference(first, program.capture(rect)).getbbox()
        if thin_tall_strip(box, min_height):
            return box[0]
        if box is not None:
            first = program.capture(rect)  # something else changed: start again from now
    return None


def ink_box(image, keep=is_ink):
    mask = Image.new("L", image.size, 0)
    mask.putdata([255 if keep(pixel) else 0 for pixel in image.getdata()])
    return mask.getbbox()


# Reading a short text by its glyphs' shapes -------------------------------------------------------
#
# Where tesseract misreads small anti-aliased text (Wine's grey strokes, a page's), a short line of
# separate characters is read glyph by glyph: each glyph's ink is compared with each character drawn
# in the program's face at the sizes whose characters stand as high as the line's ink, hinted as
# FreeType draws it and unhinted at every quarter-pixel phase (anti-aliased renderers place glyphs
# between pixels); the nearest drawing names the glyph.

INK_LEVEL = 40  # the distance from the ground at which a pixel counts as ink
PHASES = 4  # quarter pixels


def ink_levels(image):
    """The image as levels of ink (mode L): each pixel's distance in luminance from the image's
    ground, its most common colour (dark text on light and light text on dark alike), stretched
    so that the strongest ink is 255, and cut to the ink; None when it holds none."""
    grey = image.convert("L")
    ground = collections.Counter(grey.getdata()).most_common(1)[0][0]
    levels = grey.point(lambda value: abs(value - ground))
    box = levels.point(lambda value: 255 if value >= INK_LEVEL else 0).getbbox()
    if box is None:
        return None
    levels = levels.crop(box)
    strongest = levels.getextrema()[1]
    return levels.point(lambda value: value * 255 // strongest)


def glyph_columns(levels):
    """(first, end) of each run of columns with ink: the glyphs, where they stand apart."""
    inked = [any(levels.getpixel((x, y)) >= INK_LEVEL for y in range(levels.height))
             for x in range(levels.width)]
    runs, start = [], None
    for x, ink in enumerate(inked + [False]):
        if ink and start is None:
            start = x
        elif not ink and start is not None:
            runs.append((start, x))
            start = None
    return runs


def _drawings(character, pixel_size):
    """The character's ink levels as drawn in the program's face: hinted, and unhinted at each
    phase (drawn four times larger, shifted and averaged down)."""
    drawings = [ink_levels(normal_weight_text(character, pixel_size))]
    font = ImageFont.truetype(FONT_FILE, pixel_size * PHASES, index=FONT_INDEX)
    left, top, right, bottom = font.getbbox(character)
    for dx in range(PHASES):
        for dy in range(PHASES):
            width = -(-(right - left + dx) // PHASES) + 1
            height = -(-(bottom - top + dy) // PHASES) + 1
            large = Image.new("L", (width * PHASES, height * PHASES), 255)
            ImageDraw.Draw(large).text((dx - left, dy - top), character, font=font, fill=0)
            drawings.append(ink_levels(large.resize((width, height), Image.BOX)))
    unique = {(drawing.size, drawing.tobytes()): drawing
              for drawing in drawings if drawing is not None}
    return list(unique.values())


@functools.lru_cache(maxsize=None)
def _drawings_of_height(characters, height):
    """[(character, ink levels)] of every character at each pixel size whose tallest character
    stands within a pixel of height."""
    found = []
    for pixel_size in range(6, 8 * height):
        tallest = max(ink_levels(normal_weight_text(c, pixel_size)).height for c in characters)
        if tallest > height + 1:
            break
        if tallest >= height - 1:
            found += [(c, drawing) for c in characters for drawing in _drawings(c, pixel_size)]
    return found


def _mismatch_to(glyph):
    """How far a drawing's ink (at most 2 px wider and higher) is from the glyph's, at the best of
    their one-pixel shifts against each other."""
    size = (glyph.width + 4, glyph.height + 4)
    shifts = []
    for dx in range(3):
        for dy in range(3):
            shifted = Image.new("L", size, 0)
            shifted.paste(glyph, (dx, dy))
            shifts.append(shifted)

    def mismatch(drawing):
        placed = Image.new("L", size, 0)
        placed.paste(drawing, (1, 1))
        return min(sum(ImageChops.difference(shifted, placed).tobytes()) for shifted in shifts)
    return mismatch


def read_glyphs(image, characters):
    """One line of a few characters, each standing apart, read by their shapes: for each glyph
    the character whose drawing is nearest. "" when the image holds no ink."""
    levels = ink_levels(image)
    if levels is None:
        return ""
    drawings = _drawings_of_height(characters, levels.height)
    text = ""
    for first, end in glyph_columns(levels):
        glyph = ink_levels(levels.crop((first, 0, end, levels.height)))
        # Only drawings of about the glyph's size can be near it.
        near = [(character, drawing) for character, drawing in drawings
                if abs(drawing.width - glyph.width) <= 2
                and abs(drawing.height - glyph.height) <= 2]
        mismatch = _mismatch_to(glyph)
        text += min(near, key=lambda pair: mismatch(pair[1]))[0] if near else "?"
    return text


# The pointer --------------------------------------------------------------------------------------


class Pointer:
    """The image of the mouse pointer, read through XFixes; in a page (a session with
    pointer_shape), the CSS cursor that the program gives its canvas, such as "text"."""

    def __init__(self, session):
        self.page = getattr(session, "pointer_shape", None)
        if self.page:
            return
        from Xlib import display as xdisplay
        self.connection = xdisplay.Display(session.display)
        self.connection.xfixes_query_version()

    def close(self):
        if not self.page:
            self.connection.close()

    def image(self):
        if self.page:
            return self.page()
        return self.connection.xfixes_get_cursor_image(self.connection.screen().root)

    @staticmethod
    def shape(cursor):
        """(ink box, hot spot) of a cursor image; the ink is every pixel that is not transparent.
        An empty box for an invisible pointer (Wine shows none for a moment while it changes)."""
        width = cursor.width
        opaque = [(i % width, i // width) for i, argb in enumerate(cursor.cursor_image)
                  if (argb >> 24) & 255 >= 128]
        if not opaque:
            return (0, 0, 0, 0), (cursor.xhot, cursor.yhot)
        xs, ys = [x for x, _ in opaque], [y for _, y in opaque]
        return (min(xs), min(ys), max(xs) + 1, max(ys) + 1), (cursor.xhot, cursor.yhot)

    @classmethod
    def is_text_pointer(cls, cursor):
        """An I-beam: narrow, tall, its hot spot in the middle of its stem."""
        if isinstance(cursor, str):
            return cursor == "text"
        (left, top, right, bottom), (x, y) = cls.shape(cursor)
        return (0 < right - left <= 9 and bottom - top >= 12 and left <= x < right
                and top + (bottom - top) // 4 <= y <= bottom - (bottom - top) // 4)

    @classmethod
    def is_arrow(cls, cursor):
        """An arrow: its hot spot is the tip at the top-left corner of its ink."""
        if isinstance(cursor, str):
            return cursor in ("default", "auto")  # a canvas's "auto" is the arrow
        (left, top, right, bottom), (x, y) = cls.shape(cursor)
        return abs(x - left) <= 2 and abs(y - top) <= 2 and bottom - top >= 10

    def move_over(self, program, point):
        """Moves the pointer to a point of the cover (or of 分组框1)."""
        program.session.move(*cover_point(program, point))


# What the form shows ------------------------------------------------------------------------------


def cover_up(program):
    """Whether the cover's red countdown is on screen, read straight from the X server: a few
    milliseconds, where a screenshot takes tens."""
    return has_ink(program.session.client.grab_image(
        program.rect_on_screen(COUNTDOWN)), keep=is_red)


def logo_shown(program, screen=None):
    return has_ink(program.capture(LOGO_CLEAR_OF_SIGNATURE, screen),
                           keep=lambda pixel: pixel != (255, 255, 255), at_least=200)


def signature_shown(program, screen=None):
    return has_ink(program.capture(SIGNATURE, screen), keep=caption_ink,
                           at_least=100)


def logo_and_signature_hidden_on_the_cover(program):
    """Both hidden while the cover is still up (its going would hide them too)."""
    screen = program.session.screenshot()
    return (cover_shown(program, screen) and not logo_shown(program, screen)
            and not signature_shown(program, screen))
