/* The project's addresses on the web, each written once: the link targets
   are built from them (brisel/shell/weblinks.cpp), the About box and the
   music list's help line show them. Plain defines of narrow literals:
   beside a wide literal they make a wide text ("L"" LUMORA_SITE"), and the
   resource compiler reads this header too. */
#pragma once

#define LUMORA_SITE_HOST "lumora.kelbor.net"
/* The project's site, with a trailing "/". */
#define LUMORA_SITE "https://" LUMORA_SITE_HOST "/"
/* The Russian pages, below the site. */
#define LUMORA_RUSSIAN_PAGES "ru/"
/* Pages of the site (below it or below the Russian pages). */
#define LUMORA_AUDIO_PAGE "audio/" /* recording inputs */
#define LUMORA_SERIAL_PAGE "raw-generic-serial-output/"

#define LUMORA_MAKER_HOST "www.kelbor.net"
#define LUMORA_MAKER_SITE "https://" LUMORA_MAKER_HOST "/"
#define LUMORA_FEEDBACK_ADDRESS "feedback@kelbor.net"
