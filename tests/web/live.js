// The page's live region, heard by a browser test: every line the narration
// says, kept in the page as window.tamorilSaid from the page's first script on.
'use strict';

// Call before the page loads: its lines are kept from then on.
async function hear(page) {
  await page.evaluateOnNewDocument(() => {
    window.tamorilSaid = [];
    new MutationObserver((records) => {
      for (const r of records)
        for (const n of r.addedNodes)
          if (n.nodeType === 1 && n.parentElement && n.parentElement.id === 'tamoril-narration') window.tamorilSaid.push(n.textContent);
    }).observe(document, {childList: true, subtree: true});
  });
}

// Every line said so far.
async function said(page) { return page.evaluate(() => window.tamorilSaid || []); }

module.exports = {hear, said};
