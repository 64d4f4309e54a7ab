#pragma once

// What the empty window needs of its platform once its application exists, before it shows:
// nothing on a desktop; in a page, what the program has there too (empty_window_platform_web.cpp).
void prepareEmptyWindowPlatform();
