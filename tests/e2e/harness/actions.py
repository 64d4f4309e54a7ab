"""What a user does to the program, each action waiting until its result is on screen."""

from .form import (AGREEMENT, BATCH_BUTTON, ENTER_PICTURE, GRID, QUESTION_NAME, SIZE_ITEMS,
                   SIZE_SELECTOR)
from .processes import SCREEN_TIMEOUT, wait_for
from .reading import agreement_ticked, button_centres, cells_inked, cover_shown


def enter(program):
    """Clicks the enter picture and waits until the cover has gone."""
    program.click_on(ENTER_PICTURE)
    wait_for(lambda: not cover_shown(program), SCREEN_TIMEOUT, "the cover to go")


def choose_size(program, item):
    """Opens the size selector with a click and clicks the item ("3x3" ... "6x6") in its list."""
    session = program.session
    before = set(session.find_windows(classname="fokarium"))
    program.click_on(SIZE_SELECTOR)
    popup = wait_for(lambda: set(session.find_windows(classname="fokarium")) - before,
                     SCREEN_TIMEOUT, "the size list to open").pop()
    wait_for(lambda: session.client_rect(popup).height > 2 * SIZE_SELECTOR.height,
             SCREEN_TIMEOUT, "the size list's full height")
    rect = session.client_rect(popup)
    row_height = rect.height / len(SIZE_ITEMS)  # the items share the list's height
    index = SIZE_ITEMS.index(item)
    # Qt drops a release on the list within the double-click interval of its opening unless the
    # pointer has moved 10 px from the click that opened it, as a hand does on its way to an
    # item. The row is clicked a quarter of its width from the end away from that click (the
    # list opens below the field here; a style that opened it over the field would put a row
    # under that click), so the click counts at once rather than after the interval.
    opened_at = program.rect_on_screen(SIZE_SELECTOR).centre[0]
    quarter = rect.width // 4
    x = rect.left + quarter if opened_at >= rect.centre[0] else rect.left + rect.width - quarter
    session.click(x, int(rect.top + row_height * (index + 0.5)))
    wait_for(lambda: popup not in session.find_windows(classname="fokarium"), SCREEN_TIMEOUT,
             "the size list to close")


def press_batch_button(program, size):
    """Clicks "换一批" and waits for the new batch: every cell shows a number, the grid differs from
    what it showed before the click, and two screenshots in a row agree on it. (Two batches in a
    row that are equal have odds below 1 in 9!; a run's first batches are known and differ.)"""
    before = program.capture(GRID).tobytes()
    program.click_on(BATCH_BUTTON)
    last = [None]

    def new_batch_settled():
        screen = program.session.screenshot()
        pixels = program.capture(GRID, screen).tobytes()
        settled, last[0] = pixels == last[0], pixels
        return settled and pixels != before and all(cells_inked(program, size, screen))

    wait_for(new_batch_settled, SCREEN_TIMEOUT, "a new batch on screen")


WHEEL_UP, WHEEL_DOWN = 4, 5  # the wheel's buttons: a notch away from the user, and towards


def turn_wheel(program, rect, button):
    """One notch of the mouse wheel over the middle of a control of 分组框1, the pointer moved
    there first as a hand moves the mouse."""
    x, y = program.rect_on_screen(rect).centre
    program.session.move(x, y)
    program.session.client.buttons(("press", button), ("release", button))


def drag(program, start, end, steps=8):
    """The left button pressed at start, moved in steps to end and released there (screen
    points)."""
    (x, y), (to_x, to_y) = start, end
    program.session.move(x, y)
    path = [("move", x + (to_x - x) * i // steps, y + (to_y - y) * i // steps)
            for i in range(1, steps + 1)]
    program.session.client.buttons(("press", 1), *path, ("release", 1))


def question_window(program, timeout=SCREEN_TIMEOUT):
    """The agreement question's window id, once it is on screen."""
    return wait_for(lambda: program.session.find_windows(QUESTION_NAME), timeout,
                    "the question")[0]


def untick_for_the_question(start):
    """Starts the program with start(), clicks the ticked agreement box and waits for the
    question; gives the program and the question's window.

    The box can only be clicked while the cover is up. A machine so slow that the countdown ends
    before the click lands has not tested anything: the program is started again then.
    """
    for _ in range(3):
        program = start()
        assert agreement_ticked(program), "the agreement box is ticked at the start"
        program.click_on(AGREEMENT)
        found = wait_for(lambda: program.session.find_windows(QUESTION_NAME)
                         or not cover_shown(program), SCREEN_TIMEOUT, "the question")
        if found is not True:
            return program, found[0]
        program.stop()  # the countdown ended first
    raise AssertionError("the countdown ended before a click on the agreement box, three times")


def click_answer(program, question, answer):
    """Clicks the button "是" (left) or "否" (right) of the question, once both are on screen."""
    session = program.session
    client = session.client_rect(question)

    def both_buttons():
        found = button_centres(session.screenshot(client))
        return found if len(found) == 2 else None

    centres = wait_for(both_buttons, SCREEN_TIMEOUT, "the buttons 是 and 否 on screen")
    x, y = centres[("是", "否").index(answer)]
    session.click(client.left + x, client.top + y)


def answer_no_by_escape(program, question):
    """Answers the question with Esc (the escape button is "否") and waits for the tick back."""
    session = program.session
    session.key("Escape")
    wait_for(lambda: question not in session.find_windows(QUESTION_NAME),
             SCREEN_TIMEOUT, "the question to close")
    wait_for(lambda: agreement_ticked(program), SCREEN_TIMEOUT, "the tick back")
