; The Windows installer: installs Fokarium for the current user, without administrator rights,
; with a Start-menu shortcut and an entry among the installed apps; /S installs and uninstalls
; silently. Built by packaging/windows/CMakeLists.txt, which defines VERSION, PROGRAM, ICON,
; LICENSES (a folder of licence texts), LICENCE_LIST (a file naming each of them as
; `${LICENCE} "name"`) and OUTFILE.
;
; It never half-succeeds: while the program runs (it holds the mutex RUNNING_MARK), neither the
; installer nor the uninstaller changes anything; a file that cannot be written stops the install
; instead of being skipped; the uninstaller removes the files it installed, by name, and the
; uninstall entry only once they are gone. A failed or cancelled run exits with 2, as NSIS's
; own aborts do.
; A 64-bit installer, like the program: it runs wherever the program does.
Target amd64-unicode
SetCompressor /SOLID lzma
; No file times in the installer: the same program gives the same installer.
SetDateSave off

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "WinVer.nsh"

!define PRODUCT "Fokarium"
!define PUBLISHER "Fokarium"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
; The mutex the running program holds (app/platform_start_windows.cpp).
!define RUNNING_MARK "Local\Fokarium.Running"
!define SYNCHRONIZE 0x00100000
!define EXIT_ABORTED 2

Name "${PRODUCT}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"
; Sharp text on scaled screens (125 %, 150 %) rather than a stretched bitmap.
ManifestDPIAware true
; A file that cannot be written (a running copy's) stops the install: retry or cancel, never skip.
SetOverwrite on
AllowSkipFiles off

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=2052 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=2052 "FileDescription" "${PRODUCT} 安装程序"
VIAddVersionKey /LANG=2052 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=2052 "LegalCopyright" "${COPYRIGHT}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\fokarium.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

; Qt 6 runs on Windows 10 and later: on an older system the installer says so and installs nothing.
!macro REQUIRE_WINDOWS_10
    ${IfNot} ${AtLeastWin10}
        MessageBox MB_OK|MB_ICONSTOP "${PRODUCT} 需要 Windows 10 或更新的版本。" /SD IDOK
        SetErrorLevel ${EXIT_ABORTED}
        Quit
    ${EndIf}
!macroend

Function .onInit
    !insertmacro REQUIRE_WINDOWS_10
FunctionEnd

Function un.onInit
    !insertmacro REQUIRE_WINDOWS_10
FunctionEnd

; While the program runs, asks the user to close it (retry) or gives up (cancel; silently: at
; once), with nothing changed.
!macro WAIT_UNTIL_NOT_RUNNING
    ${Do}
        System::Call 'kernel32::OpenMutexW(i ${SYNCHRONIZE}, i 0, w "${RUNNING_MARK}") p .r0'
        ${If} $0 P= 0
            ${Break}
        ${EndIf}
        System::Call 'kernel32::CloseHandle(p r0)'
        ${If} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${PRODUCT} 正在运行。请先关闭它，再点“重试”。" /SD IDCANCEL IDCANCEL`
            SetErrorLevel ${EXIT_ABORTED}
            Abort
        ${EndIf}
    ${Loop}
!macroend

!macro INSTALL_LICENCE NAME
    File "${LICENSES}\${NAME}"
!macroend

!macro REMOVE_LICENCE NAME
    Delete "$INSTDIR\licenses\${NAME}"
!macroend

Section "${PRODUCT}"
    SetShellVarContext current
    !insertmacro WAIT_UNTIL_NOT_RUNNING
    SetOutPath "$INSTDIR"
    File "/oname=fokarium.exe" "${PROGRAM}"
    SetOutPath "$INSTDIR\licenses"
    !define LICENCE "!insertmacro INSTALL_LICENCE"
    !include "${LICENCE_LIST}"
    !undef LICENCE
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\fokarium.exe" "" "$INSTDIR\fokarium.exe" 0

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\fokarium.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ; What was installed, in KiB, each file rounded up: the section's files as makensis
    ; counted them, and the uninstaller, which it does not count.
    SectionGetSize 0 $0
    FileOpen $1 "$INSTDIR\uninstall.exe" r
    FileSeek $1 0 END $2
    FileClose $1
    IntOp $2 $2 + 1023
    IntOp $2 $2 / 1024
    IntOp $0 $0 + $2
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

; Removes the files it installed, by name: a folder the user chose keeps its own files, and
; goes only when empty. The entry and the shortcut stay while any of the files does (Delete sets
; the error flag for a file it finds and cannot delete), so the program can still be removed.
Section "Uninstall"
    SetShellVarContext current
    !insertmacro WAIT_UNTIL_NOT_RUNNING
    ClearErrors
    Delete "$INSTDIR\fokarium.exe"
    ${If} ${Errors}
        MessageBox MB_OK|MB_ICONSTOP "无法删除 $INSTDIR\fokarium.exe。" /SD IDOK
        SetErrorLevel ${EXIT_ABORTED}
        Abort
    ${EndIf}
    !define LICENCE "!insertmacro REMOVE_LICENCE"
    !include "${LICENCE_LIST}"
    !undef LICENCE
    Delete "$INSTDIR\uninstall.exe"
    ${If} ${Errors}
        MessageBox MB_OK|MB_ICONSTOP "$INSTDIR 中有文件无法删除。" /SD IDOK
        SetErrorLevel ${EXIT_ABORTED}
        Abort
    ${EndIf}
    ; Each folder goes only when empty; one that holds the user's files stays.
    RMDir "$INSTDIR\licenses"
    RMDir "$INSTDIR"
    ; The folder of per-user programs, which the installer made if it was not there: it goes
    ; when nothing else is in it.
    RMDir "$LOCALAPPDATA\Programs"
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
