; The Windows installer of the Orvelin Communication Tool, built by scripts/windows-package:
;   makensis -NOCD -DVERSION=2.1 -DOUTFILE=... -DFILES=<folder of install-files.nsh and
;            uninstall-files.nsh> -DSIZE_KB=... -DICON=... -DLICENSE=... orvelin.nsi
;
; Per user by default (%LOCALAPPDATA%\Programs\Orvelin, HKCU, no administrator needed), or for
; every user of the machine (Program Files, HKLM) chosen on its page or with /AllUsers.
; /S installs silently, /D=FOLDER (last) names the folder. Start-menu entries for the program
; and its demonstration on the simulated instrument, .WRec, .WMon and .WSur opening in the program,
; an uninstaller beside the program. The mark beside the program (orvelin-installed.ini, see
; app/InstalledProgram.h) tells the program that it is installed, so downloads go to the
; user's Documents\Orvelin\REC, and tells the uninstaller how it was installed. The uninstaller
; removes what the installer put there and leaves the user's settings (HKCU\Software\Quorvex)
; and record files (wherever they are) alone.

; A 64-bit installer for a 64-bit program: it runs where the program runs (and under wine64
; alone, without 32-bit Wine).
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true

!define PRODUCT "Orvelin Communication Tool"
!define PROGRAM_KEY "Orvelin"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PROGRAM_KEY}"
!define MARK "orvelin-installed.ini"
!define MENU_FOLDER "Orvelin"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_INSTALLMODE_DEFAULT_CURRENTUSER
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "Orvelin"
!define MULTIUSER_USE_PROGRAMFILES64
; The uninstaller reads its mode from the mark, not from guesses in the registry.
!define MULTIUSER_NOUNINSTALL
!define MULTIUSER_MUI
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh
!include x64.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\orvelin.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start the ${PRODUCT}"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${PRODUCT} setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "Orvelin developers"

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_OK|MB_ICONSTOP "The ${PRODUCT} needs 64-bit Windows." /SD IDOK
    Abort
  ${EndIf}
  SetRegView 64
  ; $INSTDIR is set this early only by /D=, which the mode's default folder must not replace.
  StrCpy $1 "$INSTDIR"
  !insertmacro MULTIUSER_INIT
  ${If} $1 != ""
    StrCpy $INSTDIR "$1"
  ${EndIf}
FunctionEnd

; One file type: its class under SHCTX\Software\Classes (HKCU per user, HKLM per machine).
!macro Associate EXT CLASS DESCRIPTION
  WriteRegStr SHCTX "Software\Classes\${EXT}" "" "${CLASS}"
  WriteRegStr SHCTX "Software\Classes\${EXT}\OpenWithProgids" "${CLASS}" ""
  WriteRegStr SHCTX "Software\Classes\${CLASS}" "" "${DESCRIPTION}"
  WriteRegStr SHCTX "Software\Classes\${CLASS}\DefaultIcon" "" "$INSTDIR\orvelin.ico"
  WriteRegStr SHCTX "Software\Classes\${CLASS}\shell\open\command" "" '"$INSTDIR\orvelin.exe" "%1"'
!macroend

; Takes the type back only where it is still ours (another program may have taken it since).
!macro Dissociate EXT CLASS
  ReadRegStr $0 SHCTX "Software\Classes\${EXT}" ""
  ${If} $0 == "${CLASS}"
    DeleteRegValue SHCTX "Software\Classes\${EXT}" ""
  ${EndIf}
  DeleteRegValue SHCTX "Software\Classes\${EXT}\OpenWithProgids" "${CLASS}"
  DeleteRegKey /IfEmpty SHCTX "Software\Classes\${EXT}\OpenWithProgids"
  DeleteRegKey /IfEmpty SHCTX "Software\Classes\${EXT}"
  DeleteRegKey SHCTX "Software\Classes\${CLASS}"
!macroend

!define SHCNE_ASSOCCHANGED 0x08000000
!define SHCNF_IDLIST 0

Section "Install"
  SetOutPath "$INSTDIR"
  !include "${FILES}\install-files.nsh"
  SetOutPath "$INSTDIR"

  ${If} $MultiUser.InstallMode == "AllUsers"
    StrCpy $0 "machine"
  ${Else}
    StrCpy $0 "user"
  ${EndIf}
  Delete "$INSTDIR\${MARK}"
  WriteINIStr "$INSTDIR\${MARK}" "Installation" "Mode" "$0"
  WriteINIStr "$INSTDIR\${MARK}" "Installation" "Version" "${VERSION}"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  CreateDirectory "$SMPROGRAMS\${MENU_FOLDER}"
  CreateShortCut "$SMPROGRAMS\${MENU_FOLDER}\${PRODUCT}.lnk" "$INSTDIR\orvelin.exe" "" "$INSTDIR\orvelin.ico"
  ; The switch, not ORVELIN_BRIDGE=sim: a shortcut sets no environment.
  CreateShortCut "$SMPROGRAMS\${MENU_FOLDER}\Demo on the Simulated Instrument.lnk" "$INSTDIR\orvelin.exe" "--demo" "$INSTDIR\orvelin.ico"
  CreateShortCut "$SMPROGRAMS\${MENU_FOLDER}\User's Guide.lnk" "$INSTDIR\Help.mht"
  CreateShortCut "$SMPROGRAMS\${MENU_FOLDER}\Uninstall.lnk" "$INSTDIR\Uninstall.exe"

  !insertmacro Associate ".WRec" "Orvelin.Record" "Orvelin record file"
  !insertmacro Associate ".WMon" "Orvelin.Session" "Orvelin monitoring session"
  !insertmacro Associate ".WSur" "Orvelin.Survey" "Orvelin survey"
  System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i ${SHCNF_IDLIST}, p 0, p 0)'

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "Orvelin"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\orvelin.ico"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
  SetRegView 64
  ReadINIStr $0 "$INSTDIR\${MARK}" "Installation" "Mode"
  ${If} $0 == "machine"
    SetShellVarContext all
  ${ElseIf} $0 == "user"
    SetShellVarContext current
  ${Else}
    MessageBox MB_OK|MB_ICONSTOP "$INSTDIR holds no installation of the ${PRODUCT}." /SD IDOK
    Abort
  ${EndIf}
FunctionEnd

Section "Uninstall"
  !include "${FILES}\uninstall-files.nsh"
  Delete "$INSTDIR\${MARK}"
  Delete "$INSTDIR\Uninstall.exe"
  ; Not /r: record files a user kept in the program's folder stay, and with them the folder.
  RMDir "$INSTDIR"

  Delete "$SMPROGRAMS\${MENU_FOLDER}\${PRODUCT}.lnk"
  Delete "$SMPROGRAMS\${MENU_FOLDER}\Demo on the Simulated Instrument.lnk"
  Delete "$SMPROGRAMS\${MENU_FOLDER}\User's Guide.lnk"
  Delete "$SMPROGRAMS\${MENU_FOLDER}\Uninstall.lnk"
  RMDir "$SMPROGRAMS\${MENU_FOLDER}"

  !insertmacro Dissociate ".WRec" "Orvelin.Record"
  !insertmacro Dissociate ".WMon" "Orvelin.Session"
  !insertmacro Dissociate ".WSur" "Orvelin.Survey"
  System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i ${SHCNF_IDLIST}, p 0, p 0)'
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
