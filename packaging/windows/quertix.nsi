; The Windows installer of Quertix, made by packaging/windows/build with Debian's nsis:
;   makensis -DVERSION=1.0.0 -DCARPETA=<program folder> -DSALIDA=<setup.exe> quertix.nsi
; Per user: into the user's own programs folder, with no administrator; a start-menu entry, an
; entry in "Aplicaciones" (Programs and Features) and an uninstaller that takes it all away
; again, and "Abrir con Quertix" for .frm forms. The settings in the registry (VB and VBA Program Settings) are the user's and stay.
Unicode true
; A 64-bit installer for a 64-bit program: Wine without its 32-bit half (Debian's wine64 alone) runs it too.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!define NOMBRE "Quertix"
!define CLAVE_DESINSTALAR "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quertix"

Name "${NOMBRE} ${VERSION}"
OutFile "${SALIDA}"
InstallDir "$LOCALAPPDATA\Programs\Quertix"
InstallDirRegKey HKCU "Software\Quertix" "Carpeta"
ShowInstDetails show

!include "MUI2.nsh"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\quertix.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Spanish"

Function .onInit
    SetShellVarContext current
FunctionEnd

Function un.onInit
    SetShellVarContext current
FunctionEnd

Section "Quertix"
    SetOutPath "$INSTDIR"
    File /r "${CARPETA}\*.*"
    WriteUninstaller "$INSTDIR\desinstalar.exe"
    CreateShortCut "$SMPROGRAMS\Quertix.lnk" "$INSTDIR\quertix.exe" "" "$INSTDIR\quertix.exe" 0
    WriteRegStr HKCU "Software\Quertix" "Carpeta" "$INSTDIR"
    WriteRegStr HKCU "${CLAVE_DESINSTALAR}" "DisplayName" "Quertix"
    WriteRegStr HKCU "${CLAVE_DESINSTALAR}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${CLAVE_DESINSTALAR}" "DisplayIcon" "$INSTDIR\quertix.exe"
    WriteRegStr HKCU "${CLAVE_DESINSTALAR}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${CLAVE_DESINSTALAR}" "UninstallString" '"$INSTDIR\desinstalar.exe"'
    WriteRegDWORD HKCU "${CLAVE_DESINSTALAR}" "NoModify" 1
    WriteRegDWORD HKCU "${CLAVE_DESINSTALAR}" "NoRepair" 1
    ; Forms offer "Abrir con Quertix" in their menu, beside whatever opens them by default
    ; (Visual Basic keeps its double click), and Quertix among the programs of "Abrir con".
    WriteRegStr HKCU "Software\Classes\SystemFileAssociations\.frm\shell\AbrirConQuertix" "" "Abrir con Quertix"
    WriteRegStr HKCU "Software\Classes\SystemFileAssociations\.frm\shell\AbrirConQuertix" "Icon" "$INSTDIR\quertix.exe"
    WriteRegStr HKCU "Software\Classes\SystemFileAssociations\.frm\shell\AbrirConQuertix\command" "" '"$INSTDIR\quertix.exe" "%1"'
    WriteRegStr HKCU "Software\Classes\Quertix.frm" "" "Formulario de Visual Basic"
    WriteRegStr HKCU "Software\Classes\Quertix.frm\shell\open" "FriendlyAppName" "Quertix"
    WriteRegStr HKCU "Software\Classes\Quertix.frm\shell\open\command" "" '"$INSTDIR\quertix.exe" "%1"'
    WriteRegStr HKCU "Software\Classes\.frm\OpenWithProgids" "Quertix.frm" ""
    WriteRegStr HKCU "Software\Classes\Applications\quertix.exe\shell\open\command" "" '"$INSTDIR\quertix.exe" "%1"'
    WriteRegStr HKCU "Software\Classes\Applications\quertix.exe\SupportedTypes" ".frm" ""
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Section "Uninstall"
    Delete "$SMPROGRAMS\Quertix.lnk"
    RMDir /r "$INSTDIR"
    DeleteRegKey HKCU "${CLAVE_DESINSTALAR}"
    DeleteRegKey HKCU "Software\Classes\SystemFileAssociations\.frm\shell\AbrirConQuertix"
    DeleteRegKey HKCU "Software\Classes\Quertix.frm"
    DeleteRegValue HKCU "Software\Classes\.frm\OpenWithProgids" "Quertix.frm"
    DeleteRegKey HKCU "Software\Classes\Applications\quertix.exe"
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
    DeleteRegValue HKCU "Software\Quertix" "Carpeta"
    DeleteRegKey /ifempty HKCU "Software\Quertix"
SectionEnd
