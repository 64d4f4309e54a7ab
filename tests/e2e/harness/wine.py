"""The Wine prefix of a session: a Chinese Windows with the test fonts, never the user's ~/.wine."""

import fcntl
import os
import shutil
import subprocess

from .processes import START_TIMEOUT, missing, needs_commands


# Fonts of the test prefix. Debian's Wine does not find its own fonts (it looks beside
# /usr/share/wine, not in /usr/share/wine/fonts): they are linked into the prefix. SimSun and
# NSimSun, the faces of a Chinese Windows, are AR PL UMing CN; the captions Wine draws itself
# (Tahoma) fall back to it for Han.
def _multi_string(*strings):
    """A REG_MULTI_SZ value as regedit reads it: UTF-16 strings, each ended by NUL, then a NUL."""
    data = "".join(string + "\0" for string in strings + ("",)).encode("utf-16-le")
    return "hex(7):" + ",".join(f"{byte:02x}" for byte in data)


_FONT_LINK = _multi_string("uming.ttc,AR PL UMing CN")
WINE_REGISTRY = f"""Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]
"SimSun"="AR PL UMing CN"
"NSimSun"="AR PL UMing CN"
"宋体"="AR PL UMing CN"

[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink]
"Tahoma"={_FONT_LINK}
"Tahoma Bold"={_FONT_LINK}
"""
WINE_LOCALE = "zh_CN.UTF-8"  # a Chinese Windows: code page 936, SimSun as the GUI face
# A Western European Windows (code page 1252), for a test that asks for one: Wine takes the
# system's code page from the Unix locale.
WESTERN_LOCALE = "en_US.UTF-8"
# The Windows the prefix reports: Wine's default is Windows 7, on which Qt 6 (so the program)
# does not run; the program's users have Windows 10 or later.
WINDOWS_VERSION = "win10"


class WinePrefix:
    """A Wine prefix of a session's own, set up as a Chinese Windows with the test fonts; never
    the user's ~/.wine. wineserver is stopped with the session.

    Making a prefix takes Wine from seconds to minutes on a busy machine, so where
    $FOKARIUM_WINE_TEMPLATE names a folder (CTest sets one in the build tree), the first session
    makes the prefix there, under a lock, and every session copies it.

    A prefix of another locale (another system code page) has a template of its own beside that
    one, named after the locale."""

    def __init__(self, session, locale=WINE_LOCALE):
        self.session = session
        self.locale = locale
        self.path = os.path.join(session.home, "wine-prefix")
        needs_commands("wine", "wineserver")
        if not os.path.isdir(f"/usr/lib/locale/{locale.replace('UTF-8', 'utf8')}"):
            missing(f"the locale {locale} (package locales-all)")
        template = os.environ.get("FOKARIUM_WINE_TEMPLATE")
        if template and locale != WINE_LOCALE:
            template = f"{template}-{locale}"
        if not template:
            self._make(self.path)
            self._set_resolution()
            return
        os.makedirs(os.path.dirname(os.path.abspath(template)), exist_ok=True)
        with open(template + ".lock", "w") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            stamp = os.path.join(template, "fokarium-template")
            recipe = self._recipe()
            if not os.path.isfile(stamp) or _read(stamp) != recipe:
                shutil.rmtree(template, ignore_errors=True)
                self._make(template)
                with open(stamp, "w") as out:
                    out.write(recipe)
        shutil.copytree(template, self.path, symlinks=True)
        self._set_resolution()

    def _set_resolution(self):
        """A scaled screen, as Windows has it: the session's scale as the screen's pixels per
        inch (120 for 1.25, 144 for 1.5), which the program reads at start."""
        if self.session.scale != 1:
            self.run("reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t",
                     "REG_DWORD", "/d", str(round(96 * self.session.scale)), "/f")
            self.wait_idle()

    def _recipe(self):
        """What a template is made of: Wine's version and the set-up below."""
        version = subprocess.run(["wine", "--version"], capture_output=True, text=True).stdout
        return f"{version.strip()}\n{self.locale}\n{WINDOWS_VERSION}\n{WINE_REGISTRY}"

    def _make(self, path):
        self.run("wineboot", "--init", prefix=path)
        self.wait_idle(path)
        fonts = os.path.join(path, "drive_c", "windows", "Fonts")
        for name in os.listdir("/usr/share/wine/fonts"):
            target = os.path.join(fonts, name)
            if not os.path.lexists(target):
                os.symlink(os.path.join("/usr/share/wine/fonts", name), target)
        registry = os.path.join(path, "fokarium-test.reg")
        with open(registry, "w", encoding="utf-16") as out:
            out.write(WINE_REGISTRY.replace("\n", "\r\n"))
        self.run("regedit", "/S", registry, prefix=path)
        self.run("winecfg", "/v", WINDOWS_VERSION, prefix=path)
        self.wait_idle(path)

    def environment(self, prefix=None):
        # $FOKARIUM_WINEDEBUG opens Wine's debug channels, e.g. "+seh,+mmtime" for a crash.
        return {"WINEPREFIX": prefix or self.path,
                "WINEDEBUG": os.environ.get("FOKARIUM_WINEDEBUG", "-all"),
                # No offers to download Mono or Gecko.
                "WINEDLLOVERRIDES": "mscoree,mshtml=",
                "LANG": self.locale}

    def run(self, *args, prefix=None, timeout=START_TIMEOUT * 20):
        return subprocess.run(["wine", *args],
                              env=self.session.environment(self.environment(prefix)),
                              capture_output=True, timeout=timeout)

    def code_page(self):
        """The system's code page (ANSI), as the prefix's registry holds it: "936", "1252"."""
        found = self.run("reg", "query", r"HKLM\System\CurrentControlSet\Control\Nls\CodePage",
                         "/v", "ACP", timeout=START_TIMEOUT)
        for line in found.stdout.decode("utf-8", "replace").splitlines():
            fields = line.split()
            if fields[:2] == ["ACP", "REG_SZ"] and len(fields) == 3:
                return fields[2]
        raise RuntimeError(f"no ACP in the prefix's registry: {found.stdout!r} {found.stderr!r}")

    def wait_idle(self, prefix=None):
        subprocess.run(["wineserver", "-w"],
                       env=self.session.environment(self.environment(prefix)),
                       capture_output=True, timeout=START_TIMEOUT * 20)

    def close(self):
        subprocess.run(["wineserver", "-k"], env=self.session.environment(self.environment()),
                       capture_output=True, timeout=START_TIMEOUT)


def _read(path):
    with open(path, encoding="utf-8") as stream:
        return stream.read()


def wine_environment(env):
    """Wine drops the variables that start with QT_; it passes them on when named WINEQT_."""
    return {("WINE" + name if name.startswith("QT_") else name): value
            for name, value in env.items()}


def wine_prefix(session, locale=None):
    """The session's own Wine prefix, made on first use and closed (wineserver stopped) with the
    session: of the Chinese locale unless a test asked for another (WESTERN_LOCALE) before it
    started a program in the session."""
    prefix = session.companion("wine", lambda owner: WinePrefix(owner, locale or WINE_LOCALE))
    if locale and prefix.locale != locale:
        raise RuntimeError(f"the session's Wine prefix is {prefix.locale}, not {locale}")
    return prefix
