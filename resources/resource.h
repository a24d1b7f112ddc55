/* Resource identifiers of Uninstall.exe (shared by the resource script and the code). */
#pragma once

/* winuser.h names a cursor IDC_NO; in this program it is the dialog's button. */
#include <windows.h>
#undef IDC_NO

#define IDS_CLASS_NAME      1       /* "VantrelUninstall", the main window's class */

#define IDB_PRODUCT         101     /* the product picture of the confirmation dialog */
#define IDI_UNINSTALL       102     /* the program's icon, large and small */
#define IDD_UNINSTALL       103     /* the confirmation dialog */
#define IDB_PRODUCT_LARGE   104     /* the same picture, 256 x 256, 256 colours of its own: drawn down to the frame */

#define IDC_MESSAGE         1000    /* the dialog's text */
#define IDC_YES             1001    /* "Yes, Remove Vantrel" */
#define IDC_NO              1002    /* "No, Wait!", the default button */

#ifndef IDC_STATIC
#define IDC_STATIC          (-1)
#endif
