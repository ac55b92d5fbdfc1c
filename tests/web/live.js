// The page's live region, heard by a browser test: every line the narration
// says, kept in the page as window.tamorilSaid from the page's first script on,
// and the page's errors.
'use strict';

// Call before the page loads: its lines are kept from then on, and its errors
// (thrown, or written to the console as errors) go into the list returned.
async function listen(page) {
  const problems = [];
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('console', (m) => { if (m.type() === 'error') problems.push(`console error: ${m.text()}`); });
  await page.evaluateOnNewDocument(() => {
    window.tamorilSaid = [];
    new MutationObserver((records) => {
      for (const r of records)
        for (const n of r.addedNodes)
          if (n.nodeType === 1 && n.parentElement && n.parentElement.id === 'tamoril-narration') window.tamorilSaid.push(n.textContent);
    }).observe(document, {childList: true, subtree: true});
  });
  return problems;
}

// Every line said so far.
async function said(page) { return page.evaluate(() => window.tamorilSaid || []); }

module.exports = {listen, said};
