; The setup program of Drellion 3D Screensaver, for the current user without administrator
; rights. The build passes VERSION, SCR (drellion.scr), LAUNCHER (drellion-settings.exe), ICON,
; LICENSE (Drellion's licence), LICENCES (a folder of the built-in libraries' licences) and
; OUTFILE. `drellion-setup.exe /S` installs silently, choosing the saver.
;
; Installs into %LOCALAPPDATA%\Programs\Drellion, adds a Start-menu shortcut to the settings
; dialog, registers the uninstaller in HKCU and, when "Use Drellion as my screen saver" is
; ticked (the default), makes it the screen saver after noting the one chosen before, which
; the uninstaller gives back.
; The saver is a 64-bit program; a 64-bit installer also runs where Windows (or Wine) has no 32-bit side.
Target amd64-unicode
!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"

!define PRODUCT "Drellion 3D Screensaver"
!define PUBLISHER "The Drellion developers"
!define DESKTOP_KEY "Control Panel\Desktop"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Drellion"
; The saver chosen before this one: PreviousSaver / PreviousActive with HadSaver / HadActive
; (1 when the value was there, 0 when it was missing).
!define OWN_KEY "Software\Drellion"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"
!define SPI_SETSCREENSAVEACTIVE 17
!define SPIF_SENDCHANGE 2

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Drellion"
RequestExecutionLevel user
SetCompressor /SOLID lzma
; No file times in the setup: the same sources make the same bytes (installed files get the time of installing).
SetDateSave off
ManifestDPIAware true
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} setup"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "Copyright (c) 2026 ${PUBLISHER}, MIT licence"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\drellion-settings.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Open the settings of ${PRODUCT}"
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "Drellion is free software under the MIT licence: nothing to accept, press Next."
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Tells running programs that the screen-saver settings changed.
!macro AnnounceScreenSaver active
    System::Call 'user32::SystemParametersInfoW(i ${SPI_SETSCREENSAVEACTIVE}, i ${active}, p 0, i ${SPIF_SENDCHANGE})'
!macroend

Function .onInit
    SetShellVarContext current
FunctionEnd

Function un.onInit
    SetShellVarContext current
FunctionEnd

Section "${PRODUCT}" SectionProgram
    SectionIn RO
    SetOutPath "$INSTDIR"
    File "/oname=drellion.scr" "${SCR}"
    File "/oname=drellion-settings.exe" "${LAUNCHER}"
    File "/oname=LICENSE.txt" "${LICENSE}"
    SetOutPath "$INSTDIR\licences"
    File /r "${LICENCES}\*.*"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortCut "${SHORTCUT}" "$INSTDIR\drellion-settings.exe" "" "$INSTDIR\drellion.scr" 0

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\drellion.scr,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Use Drellion as my screen saver" SectionChoose
    ; Note the saver chosen before, unless it is this one already (a second install).
    ClearErrors
    ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
    ${If} ${Errors}
        WriteRegDWORD HKCU "${OWN_KEY}" "HadSaver" 0
        DeleteRegValue HKCU "${OWN_KEY}" "PreviousSaver"
    ${ElseIf} $0 != "$INSTDIR\drellion.scr"
        WriteRegDWORD HKCU "${OWN_KEY}" "HadSaver" 1
        WriteRegStr HKCU "${OWN_KEY}" "PreviousSaver" $0
    ${EndIf}
    ${If} $0 != "$INSTDIR\drellion.scr"
        ClearErrors
        ReadRegStr $1 HKCU "${DESKTOP_KEY}" "ScreenSaveActive"
        ${If} ${Errors}
            WriteRegDWORD HKCU "${OWN_KEY}" "HadActive" 0
            DeleteRegValue HKCU "${OWN_KEY}" "PreviousActive"
        ${Else}
            WriteRegDWORD HKCU "${OWN_KEY}" "HadActive" 1
            WriteRegStr HKCU "${OWN_KEY}" "PreviousActive" $1
        ${EndIf}
    ${EndIf}
    WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$INSTDIR\drellion.scr"
    WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" "1"
    !insertmacro AnnounceScreenSaver 1
SectionEnd

Section "Uninstall"
    ; Give back the saver chosen before, unless the user has chosen another one since.
    ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
    ${If} $0 == "$INSTDIR\drellion.scr"
        ReadRegDWORD $1 HKCU "${OWN_KEY}" "HadSaver"
        ${If} $1 == 1
            ReadRegStr $2 HKCU "${OWN_KEY}" "PreviousSaver"
            WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" $2
        ${Else}
            DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
        ${EndIf}
        ReadRegDWORD $1 HKCU "${OWN_KEY}" "HadActive"
        ${If} $1 == 1
            ReadRegStr $2 HKCU "${OWN_KEY}" "PreviousActive"
            WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" $2
            ${If} $2 == "1"
                !insertmacro AnnounceScreenSaver 1
            ${Else}
                !insertmacro AnnounceScreenSaver 0
            ${EndIf}
        ${Else}
            DeleteRegValue HKCU "${DESKTOP_KEY}" "ScreenSaveActive"
            !insertmacro AnnounceScreenSaver 0
        ${EndIf}
    ${EndIf}

    Delete "${SHORTCUT}"
    Delete "$INSTDIR\drellion.scr"
    Delete "$INSTDIR\drellion-settings.exe"
    Delete "$INSTDIR\LICENSE.txt"
    RMDir /r "$INSTDIR\licences"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    DeleteRegKey HKCU "${OWN_KEY}"
SectionEnd
