; The Windows installer: tarnovel.exe under Program Files (for all users, when run as an
; administrator) or under the user's own programs folder, a Start-menu entry
; 烟气酸露点计算器 and an uninstaller listed in Apps & features. Built by scripts/windows:
;   makensis -DVERSION=0.1.0 -DEXE=tarnovel.exe -DICON=tarnovel.ico -DOUTFILE=setup.exe tarnovel.nsi
; Silent: setup.exe /S [/AllUsers | /CurrentUser] [/D=folder]; uninstall.exe /S.

Unicode true
Target amd64-unicode ; as the program: a 64-bit installer needs no 32-bit layer
SetCompressor /SOLID lzma
ManifestDPIAware true
ManifestSupportedOS all
RequestExecutionLevel user ; MultiUser asks for more where it can have it

!define PRODUCT "Tarnovel"
!define DESCRIPTION "烟气酸露点计算器"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!include MultiUser.nsh
!include MUI2.nsh

Name "${DESCRIPTION} ${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\tarnovel.exe"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=2052 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=2052 "FileDescription" "${DESCRIPTION}安装程序"
VIAddVersionKey /LANG=2052 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "LegalCopyright" "${PRODUCT}"

!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

Function .onInit
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "${PRODUCT}"
  SetOutPath "$INSTDIR"
  File "/oname=tarnovel.exe" "${EXE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; SetShellVarContext follows the install mode: the entry is the user's or everyone's.
  CreateShortcut "$SMPROGRAMS\${DESCRIPTION}.lnk" "$INSTDIR\tarnovel.exe" "" \
    "$INSTDIR\tarnovel.exe" 0 SW_SHOWNORMAL "" "${DESCRIPTION}"

  ; SHCTX: HKLM for all users, HKCU for one.
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${DESCRIPTION} ${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tarnovel.exe"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" 1300
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\${DESCRIPTION}.lnk"
  Delete "$INSTDIR\tarnovel.exe"
  SetOutPath "$TEMP" ; a folder that is some process's current one cannot be removed
  ; The copy of the uninstaller that started this one may still hold its file for a
  ; moment: try again for up to five seconds.
  StrCpy $0 0
  remove:
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    IfFileExists "$INSTDIR\*.*" 0 removed
    IntOp $0 $0 + 1
    IntCmp $0 50 removed
    Sleep 100
    Goto remove
  removed:
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
