# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows installer, built by packaging/windows/kurulum-olustur.sh:
#   makensis -INPUTCHARSET UTF8 -DVERSION=x.y.z -DSTAGE=<tree> -DOUT=<exe> rudodedi.nsi
# It installs the program's tree (bin, lib, share) for every user of the
# machine, or for the current user alone when it is not run by an
# administrator, and never writes, moves or removes anything under the
# user's Documents folder, where the register lives: reinstalling over an
# older version replaces the program's files only.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!ifndef VERSION | STAGE | OUT
  !error "VERSION, STAGE and OUT must be given (-DVERSION=... -DSTAGE=... -DOUT=...)"
!endif

!define AD "Rudodedi Kayıtları"
!define KISAYOL "${AD}.lnk"
!define KAYIT_ANAHTARI "Software\Rudodedi"
!define KALDIR_ANAHTARI "Software\Microsoft\Windows\CurrentVersion\Uninstall\Rudodedi"

Name "${AD}"
OutFile "${OUT}"
BrandingText "${AD} ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "Rudodedi"
# A reinstall goes where the last install went, in the same mode.
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${KAYIT_ANAHTARI}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "KurulumKlasoru"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${KAYIT_ANAHTARI}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "KurulumKlasoru"
!include MultiUser.nsh
!include MUI2.nsh
!include x64.nsh

!define MUI_ICON "${STAGE}\bin\rudodedi.ico"
!define MUI_UNICON "${STAGE}\bin\rudodedi.ico"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\bin\rudodedi.exe"
!define MUI_FINISHPAGE_RUN_TEXT "${AD} programını şimdi aç"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}\share\doc\rudodedi\LICENSE.txt"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
# NSIS's Turkish file lacks the install mode page's texts.
!define MULTIUSER_TEXT_INSTALLMODE_TITLE "Kullanıcıları Seçin"
!define MULTIUSER_TEXT_INSTALLMODE_SUBTITLE "$(^NameDA) programının hangi kullanıcılar için kurulacağını seçin."
!define MULTIUSER_INNERTEXT_INSTALLMODE_TOP "$(^NameDA) programını yalnızca kendiniz için mi, yoksa bu bilgisayarı kullanan herkes için mi kurmak istediğinizi seçin. $(^ClickNext)"
!define MULTIUSER_INNERTEXT_INSTALLMODE_ALLUSERS "Bu bilgisayarı kullanan herkes için kur"
!define MULTIUSER_INNERTEXT_INSTALLMODE_CURRENTUSER "Yalnızca benim için kur"
!insertmacro MUI_LANGUAGE "Turkish"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_TURKISH} "ProductName" "${AD}"
VIAddVersionKey /LANG=${LANG_TURKISH} "FileDescription" "${AD} kurulumu"
VIAddVersionKey /LANG=${LANG_TURKISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_TURKISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_TURKISH} "LegalCopyright" "GPL-3.0-or-later"

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP "${AD} 64 bit Windows gerektirir." /SD IDOK
    Abort
  ${EndIf}
  SetRegView 64
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
  SetRegView 64
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

# The program's own folders and files, by name: nothing else under the
# installation folder is removed, whatever the user keeps there.
!macro ProgramDosyalariniSil
  RMDir /r "$INSTDIR\bin"
  RMDir /r "$INSTDIR\lib"
  RMDir /r "$INSTDIR\share"
!macroend

Section "Program" BolumProgram
  SectionIn RO
  # An older version's files go first, so that none of them is left
  # beside the new ones; the register is not among them.
  !insertmacro ProgramDosyalariniSil
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\bin" "${STAGE}\lib" "${STAGE}\share"
  WriteUninstaller "$INSTDIR\Kaldır.exe"

  # Started from a shortcut, the program writes its error log to the
  # shortcut's working folder: the user's own profile folder, which exists
  # for every user and which each may write (Explorer expands the variable
  # at each start). Setting $OUTDIR alone creates no folder.
  StrCpy $OUTDIR "%USERPROFILE%"
  CreateShortCut "$SMPROGRAMS\${KISAYOL}" "$INSTDIR\bin\rudodedi.exe" "" "$INSTDIR\bin\rudodedi.exe" 0
  CreateShortCut "$DESKTOP\${KISAYOL}" "$INSTDIR\bin\rudodedi.exe" "" "$INSTDIR\bin\rudodedi.exe" 0
  SetOutPath "$INSTDIR"

  WriteRegStr SHCTX "${KAYIT_ANAHTARI}" "KurulumKlasoru" "$INSTDIR"
  WriteRegStr SHCTX "${KALDIR_ANAHTARI}" "DisplayName" "${AD}"
  WriteRegStr SHCTX "${KALDIR_ANAHTARI}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${KALDIR_ANAHTARI}" "Publisher" "KUVRA"
  WriteRegStr SHCTX "${KALDIR_ANAHTARI}" "DisplayIcon" "$INSTDIR\bin\rudodedi.exe,0"
  WriteRegStr SHCTX "${KALDIR_ANAHTARI}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${KALDIR_ANAHTARI}" "UninstallString" '"$INSTDIR\Kaldır.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${KALDIR_ANAHTARI}" "QuietUninstallString" '"$INSTDIR\Kaldır.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${KALDIR_ANAHTARI}" "NoModify" 1
  WriteRegDWORD SHCTX "${KALDIR_ANAHTARI}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\${KISAYOL}"
  Delete "$DESKTOP\${KISAYOL}"
  !insertmacro ProgramDosyalariniSil
  Delete "$INSTDIR\Kaldır.exe"
  # Only when empty: what the user put there stays.
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${KALDIR_ANAHTARI}"
  DeleteRegKey SHCTX "${KAYIT_ANAHTARI}"
SectionEnd
