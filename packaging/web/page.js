// The page around the program: it sizes the program's screen, loads the program, draws the
// window's title bar and shows a quiet end screen when the program has ended. It stores nothing
// and, once the files are here, asks the network for nothing.
"use strict";

(function () {
    const windowWidth = 584; // the window with its 1-pixel border

    // On a screen narrower than the window the browser lays the page out wider and shows it
    // scaled down, whole, at the screen's own resolution: crisp, and the input stays exact.
    function fitViewport() {
        const viewport = document.getElementById("viewport");
        const margin = 16;
        if (screen.width < windowWidth + margin) {
            viewport.setAttribute("content", "width=" + (windowWidth + margin) + ", user-scalable=no");
        }
    }

    // After one visit the program starts without a network.
    function registerServiceWorker() {
        if ("serviceWorker" in navigator) {
            navigator.serviceWorker.register("service-worker.js").catch(function () {
                // Without it the page still works, only not offline.
            });
        }
    }

    function showEnded() {
        document.getElementById("window").hidden = true;
        document.getElementById("ended").hidden = false;
        document.getElementById("start-again").focus();
        document.title = "Fokarium - 注意力训练 v1.0";
    }

    function showFailed() {
        document.getElementById("window").hidden = true;
        document.getElementById("failed").hidden = false;
    }

    function start() {
        fitViewport();
        registerServiceWorker();
        document.getElementById("start-again").addEventListener("click", function () {
            location.reload();
        });
        // The program draws into a canvas of the screen's size; it takes the keys when it has
        // the focus, as a window does when it is the active one.
        const canvas = document.createElement("canvas");
        canvas.id = "program";
        canvas.tabIndex = 0;
        document.getElementById("screen").appendChild(canvas);
        canvas.focus();
        let program = null;
        document.getElementById("close").addEventListener("click", function () {
            // As the close button of a window's frame: the program closes its window.
            if (program) {
                program._fokariumCloseWindow();
            }
        });
        if (typeof createQtAppInstance !== "function") {
            showFailed();
            return;
        }
        createQtAppInstance({
            qtContainerElements: [canvas],
            // The program's exit code, for whoever looks after the page (its tests among them).
            onExit: function (code) {
                document.documentElement.dataset.exitCode = String(code);
                showEnded();
            },
            onAbort: function () {
                showFailed();
            },
        }).then(function (instance) {
            program = instance;
            // The windows the program shows in its canvas, as a window system would list them.
            window.fokariumWindows = function () {
                return JSON.parse(instance.UTF8ToString(instance._fokariumWindows()));
            };
            // The bytes the program's heap holds in use (a page shows no process's memory).
            window.fokariumHeapInUse = function () {
                return instance._fokariumHeapInUse();
            };
            document.documentElement.dataset.programStarted = "true";
        }, showFailed);
    }

    document.addEventListener("DOMContentLoaded", function () {
        const script = document.createElement("script");
        script.src = "fokarium.js";
        script.addEventListener("load", start);
        script.addEventListener("error", showFailed);
        document.body.appendChild(script);
    });
})();
