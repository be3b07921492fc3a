; SPDX-License-Identifier: MIT
; The Windows installer, built by NSIS's makensis (`make package-windows`, packaging/windows/
; CMakeLists.txt): it installs the program for all users under Program Files, adds its entry to the
; Start menu, and registers its uninstaller, which "Apps & features" lists. `/S` installs, and
; uninstalls, silently, as a school's deployment tool runs it.
;
; makensis is given, with -D: VERSION (1.2.0), PUBLISHER, COPYRIGHT, APPLICATION_ID (the name of its
; key under Uninstall), PROGRAM (the built IfStatementQuiz.exe), ICON, LICENSE and OUTFILE.

; A 64-bit installer, for the 64-bit program (Debian's Wine, which tests it, runs no 32-bit one).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include FileFunc.nsh
!include LogicLib.nsh
!include MUI2.nsh

!define TITLE "IF Statement Quiz"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_ID}"
!define LINK "$SMPROGRAMS\${TITLE}.lnk"

Name "${TITLE}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${TITLE}"
; Installed again, or a newer version, it goes where the last one went.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" InstallLocation

VIProductVersion "${VERSION}.0"
VIAddVersionKey ProductName "${TITLE}"
VIAddVersionKey ProductVersion "${VERSION}"
VIAddVersionKey CompanyName "${PUBLISHER}"
VIAddVersionKey FileDescription "${TITLE} Setup"
VIAddVersionKey FileVersion "${VERSION}"
VIAddVersionKey LegalCopyright "${COPYRIGHT}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE English

; For every user of the machine: the all-users Start menu, the 64-bit registry, and an
; administrator's rights to write there.
!macro ForAllUsers
    SetShellVarContext all
    SetRegView 64
    UserInfo::GetAccountType
    Pop $0
    ${If} $0 != "Admin"
        MessageBox MB_OK|MB_ICONSTOP "${TITLE} is installed for every user of this computer, which needs an administrator's rights." /SD IDOK
        SetErrorLevel 740 ; ERROR_ELEVATION_REQUIRED
        Quit
    ${EndIf}
!macroend

Function .onInit
    !insertmacro ForAllUsers
FunctionEnd

Function un.onInit
    !insertmacro ForAllUsers
FunctionEnd

Section
    SetOutPath "$INSTDIR"
    File "/oname=IfStatementQuiz.exe" "${PROGRAM}"
    File "/oname=LICENSE.txt" "${LICENSE}"
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    CreateShortcut "${LINK}" "$INSTDIR\IfStatementQuiz.exe"

    WriteRegStr HKLM "${UNINSTALL_KEY}" DisplayName "${TITLE}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" DisplayVersion "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" Publisher "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" DisplayIcon "$INSTDIR\IfStatementQuiz.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" InstallLocation "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" UninstallString '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" QuietUninstallString '"$INSTDIR\Uninstall.exe" /S'
    ; In KB, as "Apps & features" shows it.
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" EstimatedSize $0
    ; Nothing to choose again, and nothing to repair: installing again does both.
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" NoModify 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" NoRepair 1
SectionEnd

Section Uninstall
    Delete "${LINK}"
    Delete "$INSTDIR\IfStatementQuiz.exe"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\Uninstall.exe"
    ; The folder goes once empty: what someone else put there stays.
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
